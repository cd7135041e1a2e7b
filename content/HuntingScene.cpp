/*
 * Builds the hunting scene from hunting.json: templates, terrain, hunter, level flow, HUD, action
 * camera, pool and spawners. The level rule is expanded first, and its levels are used twice, as
 * entries for the level flow and then as spawners under each level's content root. The order in
 * buildHuntingScene follows the needs of the parts: the flow supplies the canvas and the content
 * roots, and the input and the scene's own spawner must exist before rule levels point at them.
 * Templates, pool and spawners are tied together by name and pool index, so these must agree.
 */
#include "content/HuntingScene.h"

#include "content/DataFile.h"
#include "content/HuntingLevelRule.h"
#include "content/LevelFlow.h"
#include "content/SceneKit.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateStore.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainAssets.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/hunting/ActionCamraControl.h"
#include "game/hunting/CharacterDamage.h"
#include "game/hunting/DestroyObject1.h"
#include "game/hunting/Enemy.h"
#include "game/hunting/EnemySpawner1.h"
#include "game/hunting/FPSInputControllerMobile.h"
#include "game/hunting/HuntingLevelSetup.h"
#include "game/hunting/NPCSpawner.h"
#include "game/hunting/ViewCamera.h"
#include "game/hunting/dinodestroy.h"
#include "game/menus/LevelContentCheck.h"
#include "kits/actioncam/ActionCamBullet.h"
#include "kits/controls/OnScreenButton.h"
#include "kits/fpskit/AI.h"
#include "kits/fpskit/CharacterMotor.h"
#include "kits/fpskit/FirstPersonController.h"
#include "kits/fpskit/Gun.h"
#include "kits/fpskit/ObjectPool.h"
#include "kits/fpskit/PlayerTime.h"
#include "kits/fpskit/WaypointGroup.h"
#include "kits/fpskit/WeaponHandler.h"
#include "kits/uitween/UiTween.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

namespace content {
namespace {

constexpr float placeLimit = 10'000.0f;
constexpr float eyeHeight = 1.6f;
// Ten times the 100 hit points that both deer builders set. Keep it above them when either number
// changes.
constexpr float oneHitKills = 1000.0f;
constexpr int creatureLayer = CharacterDamage::creatureLayer;

// Deer at pool indices 1 and 2; their corpses 8 further on.
struct DeerKind {
    int poolIndex;
    const char* creature;
    const char* corpse;
};
// The templates, the pool and the deer spawners all loop over this table, so a kind added here
// reaches all three. Its index must differ from the other kinds' indices and from the corpse
// indices derived from them.
constexpr std::array<DeerKind, 2> deerKinds{
    {{1, "Deer1", "DeerCorpse1"}, {2, "Deer2", "DeerCorpse2"}}};
// The ground creatures of the area spawners: copies, not pooled.
constexpr const char* groundDeer = "GroundDeer";
constexpr const char* groundDeerCorpse = "GroundDeerCorpse";
constexpr const char* flightBullet = "FlightBullet";
constexpr const char* bulletImpact = "BulletImpact";

// Loads the file again at each call, so an edited file takes effect at the next build. The
// returned field shares ownership of the document, so it stays valid after the temporary DataFile
// is gone.
DataField huntingData() {
    return DataFile::load("hunting.json").root();
}

// A template is made once per run: a reload of the scene finds it there.
void addTemplate(std::string name, const eng::TemplateStore::Builder& build) {
    eng::TemplateStore& store = eng::Runtime::require().templates();
    // The name alone decides: a builder passed under a name already in the store is dropped, even
    // if it differs from the first one.
    if (store.find(name) == nullptr) {
        store.add(std::move(name), build);
    }
}

// The head is a child object with its own collider, so a hit on it can be told from a hit on the
// body. `at` is measured from the creature's origin.
void addHead(eng::GameObject& creature, eng::Vec3 at) {
    eng::GameObject& head = creature.scene().createObject("STAG_ Head", &creature);
    head.layer = creatureLayer;
    head.transform().setLocalPosition(at);
    head.addComponent<eng::SphereCollider>().radius = 0.3f;
}

void buildDeer(eng::GameObject& deer, int poolIndex, const char* corpse) {
    deer.layer = creatureLayer;
    // Kinematic, so that gravity and collisions do not push the deer about while its agent moves
    // it.
    deer.addComponent<eng::RigidBody>().isKinematic = true;
    auto& body = deer.addComponent<eng::BoxCollider>();
    body.size = {0.8f, 1.4f, 1.8f};
    // The box spans 0.2 to 1.6 m in height and reaches 0.9 m forward, so the head that buildDeer
    // adds at (0, 1.6, 0.9) is centred on its upper front edge.
    body.center = {0.0f, 0.9f, 0.0f};
    auto& agent = deer.addComponent<eng::NavMeshAgent>();
    agent.radius = 0.5f;
    agent.height = 1.6f;
    deer.addComponent<eng::Animator>();
    deer.addComponent<kits::fpskit::AI>();
    auto& damage = deer.addComponent<CharacterDamage>();
    // Must be the index under which addPool registers this same template, since the corpse's place
    // is counted from it.
    damage.poolID = poolIndex;
    damage.hitPoints = 100.0f;
    damage.deadReplacement = corpse; // taken from the pool at poolID + 8
    addHead(deer, {0.0f, 1.6f, 0.9f});
}

// A deer that wanders the ground on its own feet (a character controller),
// copied by the area spawners; its corpse is a copy too.
void buildGroundDeer(eng::GameObject& deer) {
    deer.layer = creatureLayer;
    auto& feet = deer.addComponent<eng::CharacterController>();
    feet.height = 1.6f;
    feet.radius = 0.45f;
    // Half the height, which puts the capsule's lower end at the object's origin. Change the two
    // together, or the deer floats or sinks.
    feet.center = {0.0f, 0.8f, 0.0f};
    deer.addComponent<eng::Animator>();
    deer.addComponent<Enemy>();
    auto& damage = deer.addComponent<CharacterDamage>();
    // Set here in place of a poolID, because this deer has no entry in the pool.
    damage.Instantiated = true;
    damage.hitPoints = 100.0f;
    damage.deadReplacement = groundDeerCorpse;
    deer.addComponent<dinodestroy>();
    addHead(deer, {0.0f, 1.5f, 0.7f});
}

// Serves the pooled and the copied deer alike. The box is 0.6 high and centred at 0.3, so it rests
// on the object's origin, and the body is not made kinematic, so the corpse can fall and settle on
// uneven ground.
void buildCorpse(eng::GameObject& corpse) {
    auto& box = corpse.addComponent<eng::BoxCollider>();
    box.size = {1.4f, 0.6f, 1.8f};
    box.center = {0.0f, 0.3f, 0.0f};
    corpse.addComponent<eng::RigidBody>();
    corpse.addComponent<DestroyObject1>();
}

void addTemplates() {
    for (const DeerKind& kind : deerKinds) {
        // Capturing by reference is sound even if the store runs the builder later: `kind` refers
        // to an element of deerKinds, which lasts as long as the program, and not to a loop copy.
        addTemplate(kind.creature, [&kind](eng::GameObject& root) {
            buildDeer(root, kind.poolIndex, kind.corpse);
        });
        addTemplate(kind.corpse, buildCorpse);
    }
    addTemplate(groundDeer, buildGroundDeer);
    addTemplate(groundDeerCorpse, buildCorpse);
    addTemplate(flightBullet, [](eng::GameObject& bullet) {
        auto& light = bullet.addComponent<kits::actioncam::ActionCamBullet>();
        // A builder receives just the root object, so it takes the scene for its child from there.
        light.pointLight = &bullet.scene().createObject("PointLight", &bullet);
    });
    // Needs no parts, but the name must be registered because addActionCamera refers to it.
    addTemplate(bulletImpact, [](eng::GameObject&) {});
}

void addTerrain(eng::Scene& scene, const DataField& data) {
    const int resolution = data["resolution"].wholeNumber(2, 4097);
    const eng::Vec3 size = data["size"].vector3(placeLimit);
    const float start = data["startHeight"].number(0.0f, 1.0f);
    eng::GameObject& ground = scene.createObject("HuntingTerrain");
    ground.tag = "Terrain";
    // Centres the terrain on the origin and lowers it so that its starting ground lies at y = 0.
    // With size [200, 40, 200] and startHeight 0.25 it goes to (-100, -10, -100), and ground 10 m
    // above that is at zero. mapHalfSide and the rule's range checks count on this centring.
    ground.transform().setPosition({-size.x / 2.0f, -start * size.y, -size.z / 2.0f});
    auto& terrain = ground.addComponent<eng::Terrain>();
    terrain.terrainData =
        eng::TerrainAssets::getOrCreate("HuntingTerrain", resolution, size, 64, 1, start);
    ground.addComponent<eng::TerrainCollider>();
    auto& surface = ground.addComponent<eng::NavMeshSurface>();
    surface.settings.cellSize = 0.6f;
    surface.settings.cellHeight = 0.2f;
    // All layers except the creatures' own, so a deer's colliders do not count as ground or as
    // obstacles when the walkable surface is worked out.
    surface.settings.layerMask = ~(1u << creatureLayer);
}

// References to objects of the scene, for use while it is being built; the struct owns neither.
struct Player {
    eng::GameObject& root;
    eng::GameObject& camera;
};

Player addPlayer(eng::Scene& scene, const DataField& data) {
    eng::GameObject& player = scene.createObject("Player");
    player.tag = "Player";
    player.transform().setPosition(data["position"].vector3(placeLimit));
    player.transform().setEulerAngles({0.0f, data["yaw"].number(-360.0f, 360.0f), 0.0f});
    auto& capsule = player.addComponent<eng::CharacterController>();
    capsule.height = 1.8f;
    capsule.radius = 0.4f;
    // With a height of 1.8 this puts the feet at the object's origin, so the position in the data
    // file is where the hunter stands.
    capsule.center = {0.0f, 0.9f, 0.0f};
    player.addComponent<kits::fpskit::CharacterMotor>();
    player.addComponent<kits::fpskit::PlayerTime>();

    eng::GameObject& camera = addMainCamera(scene);
    camera.setParent(&player);
    // Set after the parent, so it is an offset from the hunter: the eyes are 1.6 m above the feet,
    // inside the 1.8 m capsule.
    camera.transform().setLocalPosition({0.0f, eyeHeight, 0.0f});
    camera.addComponent<ViewCamera>();
    camera.addComponent<eng::Camera>(); // the view's projection

    auto& controller = player.addComponent<kits::fpskit::FirstPersonController>();
    controller.walker = &player;
    controller.view = &camera;
    // Hung under the camera, so the rifle and its muzzle follow the view as it turns and shots
    // start from where the hunter looks.
    eng::GameObject& rifle = scene.createObject("Rifle", &camera);
    auto& gun = rifle.addComponent<kits::fpskit::Gun>();
    gun.damage = oneHitKills;
    gun.shotOrigin = &scene.createObject("Muzzle", &rifle);
    gun.shotOrigin->transform().setLocalPosition({0.0f, 0.0f, 0.5f});
    auto& weapons = player.addComponent<kits::fpskit::WeaponHandler>();
    weapons.weapons.emplace_back(&gun);
    weapons.playerCamera = &camera;
    weapons.player = &player;
    return {player, camera};
}

// The input behaviour with its four touch regions and its HUD: the bullets
// left, the no-bullet notice, the scope's slider and the fire button.
FPSInputControllerMobile& addHuntingInput(eng::Scene& scene, eng::GameObject& canvas,
                                          const Player& player, const DataField& data) {
    auto& input = player.root.addComponent<FPSInputControllerMobile>();
    // The count from the player's block of the data file. A level made by the rule carries its own
    // number in its HuntingLevelSetup.
    input.levelBullets = data["bullets"].wholeNumber(0, 10'000);
    input.touchMove = TouchScreenVal1({20.0f, -20.0f, 300.0f, 300.0f}, TouchPosition::BottomLeft);
    input.touchAim = TouchScreenVal1({-20.0f, -20.0f, 600.0f, 500.0f}, TouchPosition::BottomRight);
    input.touchShoot =
        TouchScreenVal1({-40.0f, 200.0f, 160.0f, 160.0f}, TouchPosition::MiddleRight);
    input.touchZoom = TouchScreenVal1({-40.0f, -20.0f, 160.0f, 160.0f}, TouchPosition::TopRight);
    input.showBullet = &scene.createObject("BulletText", &canvas).addComponent<eng::Text>();
    input.NoBullet = &addPanel(scene, &canvas, "NoBullet", false);
    eng::GameObject& zoom = addPanel(scene, &canvas, "ZoomSlider", false);
    auto& slider = zoom.addComponent<eng::Slider>();
    slider.minValue = 0.0f;
    slider.maxValue = 4.0f;
    // The field takes the component, while the object that holds it starts inactive; showing the
    // slider means activating that object.
    input.slider = &slider;
    eng::GameObject& fire = scene.createObject("FireButton", &canvas);
    fire.addComponent<kits::controls::OnScreenButton>();
    input.bulletButton = &fire;
    return input;
}

eng::GameObject& addBanner(eng::Scene& scene, eng::GameObject& canvas, std::string name) {
    eng::GameObject& banner = addPanel(scene, &canvas, std::move(name), false);
    banner.addComponent<kits::uitween::ScaleTween>();
    banner.addComponent<kits::uitween::TransformTween>();
    return banner;
}

void addActionCamera(eng::Scene& scene, eng::GameObject& canvas) {
    eng::GameObject& holder = scene.createObject("ActionCamera");
    auto& view = holder.addComponent<ViewCamera>();
    // This is the scene's second ViewCamera. Left enabled it would compete with the one on the
    // hunter's camera from the start.
    view.setEnabled(false);
    auto& action = holder.addComponent<ActionCamraControl>();
    action.Actioncam = &view;
    // Template names, not objects: they must match those registered in addTemplates.
    action.bullets = {flightBullet};
    action.Partical = bulletImpact;
    action.headshot = &addBanner(scene, canvas, "HeadShot");
    action.bodyshot = &addBanner(scene, canvas, "BodyShot");
}

void addPool(eng::Scene& scene) {
    auto& pool = scene.createObject("ObjectPool").addComponent<kits::fpskit::ObjectPool>();
    for (const DeerKind& kind : deerKinds) {
        pool.setTemplate(kind.poolIndex, kind.creature);
        // With the offset of 8, the corpses of kinds 1 and 2 go to indices 9 and 10. A living kind
        // at index 9 would collide with the first corpse.
        pool.setTemplate(kind.poolIndex + CharacterDamage::corpsePoolOffset, kind.corpse);
    }
}

// A creature spawner of the pooled deer: one deer at a time on one of its
// spawn points, patrolling them in order.
NPCSpawner& addDeerSpawner(eng::Scene& scene, eng::GameObject* parent, std::string name,
                           float spawnDelay, std::span<const eng::Vec3> points) {
    // A null parent puts the spawner at the top of the scene. A rule level passes its content
    // root, so the spawner belongs to that level's content.
    eng::GameObject& holder = scene.createObject(std::move(name), parent);
    auto& spawner = holder.addComponent<NPCSpawner>();
    spawner.spawnDelay = spawnDelay;
    spawner.UsePool = true;
    // Every spawner is given all the kinds, so no deer spawner is bound to one of them.
    for (const DeerKind& kind : deerKinds) {
        spawner.DinoID.push_back(kind.poolIndex);
    }
    auto& route =
        scene.createObject("DeerRoute", &holder).addComponent<kits::fpskit::WaypointGroup>();
    for (std::size_t i = 0; i < points.size(); ++i) {
        eng::GameObject& point = scene.createObject(fmt::format("SpawnPoint{}", i), &holder);
        // A world position, set after parenting, so the points mean the same place whatever the
        // parent is.
        point.transform().setPosition(points[i]);
        spawner.trans.emplace_back(&point);
        // The points serve both as places to appear and as the route. Adding them in one loop
        // keeps the two lists in the same order, which for a rule level leads round its square.
        route.waypoints.push_back(point.transform().position());
    }
    spawner.waypointGroup = &route;
    spawner.firstWaypoint = 1;
    return spawner;
}

// The scene's own deer spawner, which serves the levels listed one by one.
NPCSpawner& addSceneSpawner(eng::Scene& scene, const DataField& data) {
    const float spawnDelay = data["spawnDelay"].number(0.0f, 3600.0f);
    const DataField points = data["points"];
    // More points than this are accepted, and each of them also becomes a stop on the route; fewer
    // are refused before any object of the spawner is made.
    if (points.size() < NPCSpawner::spawnPointCount) {
        points.fail(fmt::format("needs {} spawn points", NPCSpawner::spawnPointCount));
    }
    std::vector<eng::Vec3> places;
    for (const DataField& point : points.elements()) {
        places.push_back(point.vector3(placeLimit));
    }
    // No parent, because this spawner is not part of any single level's content.
    return addDeerSpawner(scene, nullptr, "DeerSpawner", spawnDelay, places);
}

// An area spawner of ground deer, working wherever the hunter is.
void addGroundSpawner(eng::Scene& scene, eng::GameObject& parent, std::string name,
                      const GroundArea& area, float spawnSeconds) {
    eng::GameObject& holder = scene.createObject(std::move(name), &parent);
    holder.transform().setPosition(area.centre);
    // The area's size travels in the transform, as none of the spawner's fields set here holds it.
    // The scale is local, so `side` stays in metres only while the level's root is unscaled.
    holder.transform().setLocalScale({area.side, 1.0f, area.side});
    auto& spawner = holder.addComponent<EnemySpawner1>();
    spawner.Objectman = {groundDeer};
    spawner.TimeSpawn = spawnSeconds;
    // A limit for this one area; shareOut has already split the level's ground creatures, so the
    // limits add up to the level's total.
    spawner.MaxObject = area.creatures;
    spawner.PlayerEnter = false;
}

// A level of the rule under its content root: the bullets it hands the
// hunter, and the spawners of all its creatures, in place of the scene's own
// (which takes the rule's spawn delay).
void addRuleLevel(eng::Scene& scene, eng::GameObject& root, const HuntingLevel& level,
                  FPSInputControllerMobile& input, NPCSpawner& sceneSpawner) {
    auto& setup = root.addComponent<HuntingLevelSetup>();
    setup.input = &input;
    setup.bullets = level.bullets;
    // Two sets of deer would otherwise share the level, the scene's own and the rule's, and the
    // number in play would no longer be the one the rule worked out.
    setup.heldBack.emplace_back(&sceneSpawner);
    for (std::size_t k = 0; k < level.deerSpawners.size(); ++k) {
        addDeerSpawner(scene, &root, fmt::format("DeerSpawner{}", k + 1), sceneSpawner.spawnDelay,
                       level.deerSpawners[k]);
    }
    for (std::size_t i = 0; i < level.groundAreas.size(); ++i) {
        addGroundSpawner(scene, root, fmt::format("GroundSpawner{}", i + 1), level.groundAreas[i],
                         level.groundSpawnSeconds);
    }
}

float mapHalfSide(const DataField& terrain) {
    const eng::Vec3 size = terrain["size"].vector3(placeLimit);
    // The shorter side counts: a terrain of 300 by 200 gives 100, so whatever lies within that
    // distance on x and z is on the map along both.
    return std::min(size.x, size.z) / 2.0f;
}

// The rule is checked against the size of the terrain in the same file, so shrinking the terrain
// can make a rule fail that was accepted before.
std::vector<HuntingLevel> ruleLevelsOf(const DataField& data) {
    return huntingLevels(data["levelRule"], mapHalfSide(data["terrain"]));
}

std::vector<LevelEntry> entriesOf(const std::vector<HuntingLevel>& ruleLevels) {
    std::vector<LevelEntry> entries;
    for (const HuntingLevel& level : ruleLevels) {
        entries.push_back(level.entry());
    }
    return entries;
}

} // namespace

// Works out the levels without building a scene. It passes on the same file name and rule entries
// as buildHuntingScene does, and a faulty rule throws BadData here too.
std::vector<int> huntingSceneLevels() {
    return levelIndices("hunting.json", entriesOf(ruleLevelsOf(huntingData())));
}

void buildHuntingScene(eng::Scene& scene) {
    const DataField data = huntingData();
    // First in the scene, so it wakes before anything else of it.
    auto& check = scene.createObject("LevelCheck").addComponent<LevelContentCheck>();
    // Expanded before the terrain and the hunter are made, so a bad rule ends the build early.
    const std::vector<HuntingLevel> ruleLevels = ruleLevelsOf(data);
    const std::vector<LevelEntry> entries = entriesOf(ruleLevels);
    addTemplates();
    addTerrain(scene, data["terrain"]);
    const Player player = addPlayer(scene, data["player"]);
    const LevelFlow flow = addLevelFlow(scene, player.camera, "hunting.json", entries);
    // Filled in only now, because the level list does not exist until addLevelFlow has run,
    // whereas the check had to be created first.
    check.levels = flow.levels;
    FPSInputControllerMobile& input = addHuntingInput(scene, flow.canvas, player, data["player"]);
    addActionCamera(scene, flow.canvas);
    addPool(scene);
    NPCSpawner& sceneSpawner = addSceneSpawner(scene, data["spawner"]);
    for (const HuntingLevel& level : ruleLevels) {
        // Looked up by the level's own index and not by its place in ruleLevels: if the rule
        // starts at level 10, its first level uses ActiveLevels[10]. The flow must therefore have
        // made a content root for each entry it was given.
        addRuleLevel(scene, *flow.levels->ActiveLevels[static_cast<std::size_t>(level.index)],
                     level, input, sceneSpawner);
    }
}

} // namespace content
