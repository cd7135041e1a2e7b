/*
 * Builds the air battle from its data file, reading every number together with the range it may
 * lie in. The player's plane is made first because the camera rig copies its pose, and the drawing
 * board is then placed from the camera's pose. The enemies follow, all flying round one shared
 * centre, and their count goes to the HUD. The level flow comes before the HUD, whose texts and
 * icons hang on the flow's canvas, and the last step ties the flow's pause buttons to the HUD's
 * pause screen.
 */
#include "content/AirCombatScene.h"

#include "content/DataFile.h"
#include "content/LevelFlow.h"
#include "content/SceneKit.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateStore.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/aircombat/BattleCenter.h"
#include "game/aircombat/DAVUVA_PLANE_SCRIPT.h"
#include "game/aircombat/EnemyDead.h"
#include "game/aircombat/FlightOnDead.h"
#include "game/aircombat/GameManager.h"
#include "game/aircombat/GameUI.h"
#include "game/aircombat/Plane_AI.h"
#include "game/aircombat/Plane_Player.h"
#include "game/aircombat/PlayerController1.h"
#include "game/aircombat/SpawnWreck.h"
#include "game/terrain/DrawOnMesh.h"
#include "game/terrain/ExplodeMesh.h"
#include "kits/flightkit/DamageManager.h"
#include "kits/flightkit/FlightEnemy.h"
#include "kits/flightkit/FlightPlayerController.h"
#include "kits/flightkit/PlayerMarker.h"
#include "kits/flightkit/WeaponController.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace content {
namespace {

// The bound for positions, sizes, ranges and distances alike; the enemies' height may reach it in
// either direction.
constexpr float placeLimit = 10'000.0f;
// Caps damage and the score for a kill as well as hit points, so raising it widens all three.
constexpr int hitPointLimit = 1'000'000;
constexpr const char* wreckTemplate = "PlaneWreck";
constexpr const char* cannonName1 = "DAVUVA CANNON ANIMATED";
constexpr const char* cannonName2 = "DAVUVA CANNON ANIMATED (1)";
constexpr const char* cameraRigName = "davuva plane main camera parent object";
constexpr int logoWidth = 256;
constexpr int logoHeight = 128;
const eng::AudioClip engineSound{"PlaneEngine"};
const eng::AudioClip weaponSwitch{"WeaponSwitch"};

DataField airCombatData() {
    return DataFile::load("aircombat.json").root();
}

// Shared by the player's launchers and the enemies' single one. A launcher starts full: its
// capacity is the round count just read, which is at least 1.
kits::flightkit::Launcher launcher(const DataField& data) {
    kits::flightkit::Launcher l;
    l.rounds = data["rounds"].wholeNumber(1, 100'000);
    l.capacity = l.rounds;
    l.infiniteAmmo = data["infiniteAmmo"].flag();
    l.reloadTime = data["reloadTime"].number(0.0f, 3600.0f);
    l.fireInterval = data["fireInterval"].number(0.0f, 3600.0f);
    l.damage = data["damage"].wholeNumber(0, hitPointLimit);
    l.range = data["range"].number(0.0f, placeLimit);
    return l;
}

// A flat, two-faced mesh: a wide wing across a long body, the shape a wreck
// breaks into pieces.
std::shared_ptr<eng::Mesh> wreckMesh() {
    auto mesh = std::make_shared<eng::Mesh>("PlaneWreck");
    // Vertices 0 to 3 are the wing, 16 wide and 3 deep; 4 to 7 are the body, 2 wide and 12 long.
    // Both lie at y = 0 and cross without sharing vertices.
    mesh->setVertices({{-8, 0, -1},
                       {8, 0, -1},
                       {8, 0, 2},
                       {-8, 0, 2},
                       {-1, 0, -6},
                       {1, 0, -6},
                       {1, 0, 6},
                       {-1, 0, 6}});
    mesh->setNormals(std::vector<eng::Vec3>(8, eng::Vec3(0, 1, 0)));
    mesh->setUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // The winding has to agree with the upward normals: for 0, 2, 1 the edges (16, 0, 3) and (16,
    // 0, 0) have the cross product (0, 48, 0), which points up.
    mesh->setTriangles({0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6});
    return mesh;
}

// The wreck is made once per run: a reload of the scene finds it there.
void addWreckTemplate() {
    eng::TemplateStore& store = eng::Runtime::require().templates();
    if (store.find(wreckTemplate) != nullptr) {
        return;
    }
    store.add(wreckTemplate, [](eng::GameObject& wreck) {
        wreck.addComponent<eng::MeshFilter>().sharedMesh = wreckMesh();
        wreck.addComponent<eng::MeshRenderer>().sharedMaterial =
            std::make_shared<eng::Material>("Wreck");
        wreck.addComponent<ExplodeMesh>();
    });
}

// The plane keeps just the template's name, so the name here and the one addWreckTemplate
// registers must stay the same constant.
void addWreck(eng::GameObject& plane) {
    plane.addComponent<SpawnWreck>().wreck = wreckTemplate;
}

// Gives the player and the enemies the same collider and damage set-up from their own data
// entries. Hit points start at 1 or more, so no plane begins at zero.
void addBody(eng::GameObject& plane, const DataField& data) {
    plane.addComponent<eng::BoxCollider>().size = data["size"].vector3(placeLimit);
    plane.addComponent<kits::flightkit::DamageManager>().hitPoints =
        data["hitPoints"].wholeNumber(1, hitPointLimit);
}

// `side` is the offset along the plane's own x axis; the caller passes -3 and 3 to mirror the
// pair.
void addCannon(eng::Scene& scene, eng::GameObject& plane, const char* name, float side) {
    eng::GameObject& cannon = scene.createObject(name, &plane);
    cannon.transform().setLocalPosition({side, -1.0f, 2.0f});
    cannon.addComponent<eng::Animator>();
}

eng::GameObject& addPlayerPlane(eng::Scene& scene, const DataField& data) {
    eng::GameObject& plane = scene.createObject("DAVUVA PLANE");
    plane.tag = "Player";
    plane.transform().setPosition(data["position"].vector3(placeLimit));
    // Only the heading comes from the data; the plane starts with no pitch or roll.
    plane.transform().setEulerAngles({0.0f, data["yaw"].number(-360.0f, 360.0f), 0.0f});
    auto& engine = plane.addComponent<eng::AudioSource>();
    engine.clip = engineSound;
    engine.loop = true;
    engine.playOnAwake = true;
    plane.addComponent<eng::Animator>();
    addCannon(scene, plane, cannonName1, -3.0f);
    addCannon(scene, plane, cannonName2, 3.0f);
    addBody(plane, data);
    plane.addComponent<kits::flightkit::PlayerMarker>();
    auto& weapons = plane.addComponent<kits::flightkit::WeaponController>();
    weapons.muzzleOffset = data["muzzle"].vector3(placeLimit);
    // The camera is turned to this same axis in addCameraRig, so the aim and the view agree on
    // which way the plane's front is.
    weapons.aimAxis = DAVUVA_PLANE_SCRIPT::localForward();
    for (const DataField& entry : data["launchers"].elements()) {
        weapons.launchers.push_back(launcher(entry));
    }
    // addHud makes exactly IconCount icons, so a launcher too many or too few in the data is
    // reported against that field here, before any HUD exists.
    if (weapons.launchers.size() != GameUI::IconCount) {
        data["launchers"].fail(
            fmt::format("needs {} launchers, one per weapon icon", GameUI::IconCount));
    }
    // The plane script flies the plane; the kit's controller only works its
    // weapons and is what the HUD switches on and off.
    plane.addComponent<kits::flightkit::FlightPlayerController>().flies = false;
    plane.addComponent<DAVUVA_PLANE_SCRIPT>();
    plane.addComponent<FlightOnDead>();
    addWreck(plane);
    plane.addComponent<Plane_Player>();
    plane.addComponent<PlayerController1>();
    return plane;
}

// The rig follows the plane (the plane script places it every frame); the
// camera sits behind and above it, looking the way the plane flies, and
// paints with the pointer.
eng::GameObject& addCameraRig(eng::Scene& scene, const eng::GameObject& plane,
                              const DataField& data) {
    // The rig is a root object rather than a child of the plane, so it is given the plane's pose
    // here to start in the right place.
    eng::GameObject& rig = scene.createObject(cameraRigName);
    rig.transform().setPosition(plane.transform().position());
    rig.transform().setRotation(plane.transform().rotation());
    eng::GameObject& camera = addMainCamera(scene);
    // Parenting comes before the local position and rotation, which are meant relative to the rig.
    camera.setParent(&rig);
    camera.transform().setLocalPosition(data["camera"].vector3(placeLimit));
    camera.transform().setLocalRotation(
        eng::math::lookRotation(DAVUVA_PLANE_SCRIPT::localForward()));
    camera.addComponent<eng::Camera>();
    camera.addComponent<DrawOnMesh>();
    return camera;
}

// A square facing the camera, its texture coordinates running left to right
// and bottom to top as the camera sees it.
std::shared_ptr<eng::Mesh> boardMesh(float size) {
    // The square is centred on its origin: a size of 10 puts the corners at -5 and 5.
    const float h = size / 2.0f;
    auto mesh = std::make_shared<eng::Mesh>("Board");
    mesh->setVertices({{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}});
    mesh->setNormals(std::vector<eng::Vec3>(4, eng::Vec3(0, 0, -1)));
    mesh->setUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // This order makes the triangles face -z like the normals: (2h, 2h, 0) crossed with (2h, 0, 0)
    // gives (0, 0, -4h²).
    mesh->setTriangles({0, 2, 1, 0, 3, 2});
    return mesh;
}

// The camera must already have its final pose, since the board reads it once. The board is not
// parented to the camera, so it stays where it was put when the plane flies off.
void addBoard(eng::Scene& scene, const eng::GameObject& camera, const DataField& data) {
    const float distance = data["distance"].number(1.0f, placeLimit);
    // One number serves as both width and height, so the texture is square like the board and its
    // pixels are not stretched.
    const int side = data["texture"].wholeNumber(16, eng::Texture2D::maxSide);
    eng::GameObject& board = scene.createObject("DrawingBoard");
    const eng::Transform& view = camera.transform();
    board.transform().setPosition(view.position() + view.forward() * distance);
    board.transform().setRotation(view.rotation());
    board.addComponent<eng::MeshFilter>().sharedMesh =
        boardMesh(data["size"].number(1.0f, placeLimit));
    board.addComponent<eng::MeshCollider>();
    auto material = std::make_shared<eng::Material>("Board");
    // Each build makes a new texture, so nothing drawn on an earlier build's board carries over.
    material->mainTexture = std::make_shared<eng::Texture2D>(side, side);
    material->mainTexture->name = "BoardTexture";
    board.addComponent<eng::MeshRenderer>().sharedMaterial = material;
}

// Puts one enemy on the circle round the centre. The battle entry holds what all enemies share
// about the flight, `data` what the plane itself is made of, and the bearing is what sets this one
// apart.
eng::GameObject& addEnemy(eng::Scene& scene, int index, eng::Transform& center,
                          const DataField& battle, const DataField& data, float bearing) {
    eng::GameObject& enemy = scene.createObject(fmt::format("EnemyPlane{}", index + 1));
    const float radius = battle["radius"].number(1.0f, placeLimit);
    const float height = battle["height"].number(-placeLimit, placeLimit);
    const float radians = glm::radians(bearing);
    // Bearing 0 lies along +x and 90 along +z: with a radius of 200 and a height of 50, a bearing
    // of 90 gives an offset of about (0, 50, 200).
    enemy.transform().setPosition(center.position() + eng::Vec3(radius * std::cos(radians), height,
                                                                radius * std::sin(radians)));
    addBody(enemy, data);
    auto& weapons = enemy.addComponent<kits::flightkit::WeaponController>();
    weapons.muzzleOffset = data["muzzle"].vector3(placeLimit);
    weapons.launchers.push_back(launcher(data["launcher"]));
    auto& flight = enemy.addComponent<kits::flightkit::FlightEnemy>();
    // The flight keeps a pointer to the centre's transform, so the BattleCenter object has to live
    // as long as the enemies use it. Radius and height are the values the start position was
    // worked out from, so the plane begins on its own circle.
    flight.center = &center;
    flight.radius = radius;
    flight.height = height;
    flight.speed = battle["speed"].number(0.0f, 1000.0f);
    flight.clockwise = battle["clockwise"].flag();
    flight.fireConeDegrees = battle["fireConeDegrees"].number(0.0f, 180.0f);
    flight.fireRange = battle["fireRange"].number(0.0f, placeLimit);
    enemy.addComponent<EnemyDead>().ScoreAdd = data["scoreAdd"].wholeNumber(0, hitPointLimit);
    addWreck(enemy);
    enemy.addComponent<Plane_AI>();
    return enemy;
}

// The number of bearings decides the number of enemies; there is no separate count to keep in
// step. An empty list gives no enemies and returns 0. The result becomes the HUD's total.
int addEnemies(eng::Scene& scene, const DataField& data) {
    const DataField battle = data["battle"];
    eng::GameObject& centre = scene.createObject("BattleCenter");
    centre.transform().setPosition(battle["center"].vector3(placeLimit));
    centre.addComponent<BattleCenter>();
    const std::vector<DataField> bearings = data["enemyBearings"].elements();
    for (std::size_t i = 0; i < bearings.size(); ++i) {
        addEnemy(scene, static_cast<int>(i), centre.transform(), battle, data["enemy"],
                 bearings[i].number(-360.0f, 360.0f));
    }
    return static_cast<int>(bearings.size());
}

// No position is set here; buildOrder runs placeUi once the scene's builder has returned.
eng::Text& addHudText(eng::Scene& scene, eng::GameObject& canvas, const char* name) {
    return scene.createObject(name, &canvas).addComponent<eng::Text>();
}

GameUI& addHud(eng::Scene& scene, eng::GameObject& canvas, int enemies) {
    scene.createObject("GameManager").addComponent<GameManager>();
    auto& hud = addScreen<GameUI>(scene, "GameUI");
    hud.killedtext = &addHudText(scene, canvas, "killedtext");
    hud.healthtext = &addHudText(scene, canvas, "healthtext");
    hud.Reloadingtext = &addHudText(scene, canvas, "Reloadingtext");
    hud.ammotext = &addHudText(scene, canvas, "ammotext");
    // Taken from the enemies actually created, so the total follows the data file.
    hud.totalenemies = enemies;
    hud.Logo = std::make_shared<eng::Texture2D>(logoWidth, logoHeight);
    hud.Logo->name = "Logo";
    hud.buttonsound = weaponSwitch;
    eng::GameObject& icons = addPanel(scene, &canvas, "WeaponIcons");
    // Icons are added in index order, one for each launcher addPlayerPlane insisted on; the first
    // is the only one whose last argument is true.
    for (int i = 0; i < GameUI::IconCount; ++i) {
        hud.weaponicons.emplace_back(&addPanel(scene, &icons, fmt::format("Icon{}", i), i == 0));
    }
    return hud;
}

// Looks at direct children only and takes the first with the name; a button nested deeper is not
// found. A missing one throws with the holder's path, so a renamed button stops the build instead
// of leaving the pause half wired.
eng::Button& buttonOn(eng::GameObject& holder, std::string_view name) {
    for (eng::GameObject* child : holder.children()) {
        if (child->name == name) {
            return *child->getComponent<eng::Button>();
        }
    }
    throw std::logic_error(fmt::format("'{}' has no button '{}'", holder.path(), name));
}

// The HUD's pause screen opens with the level's pause and closes with every
// way out of the pause panel, so the two never disagree about the pause (and
// the HUD does not hold time at 0 under a restart).
void wirePause(const LevelFlow& flow, GameUI& hud) {
    flow.dialogs.PauseBtn->getComponent<eng::Button>()->bind<&GameUI::OpenPauseScreen>(hud);
    eng::GameObject& panel = *flow.dialogs.pausedPanel;
    // These names must match the pause panel's children. A further button that leaves the pause
    // has to be listed here too, or the HUD's pause screen would stay open behind it.
    for (const char* name : {"ResumeBtn", "RestartBtn", "HomeBtn"}) {
        buttonOn(panel, name).bind<&GameUI::ClosePauseScreen>(hud);
    }
}

} // namespace

void buildAirCombatScene(eng::Scene& scene) {
    const DataField data = airCombatData();
    addWreckTemplate();
    const eng::GameObject& plane = addPlayerPlane(scene, data["player"]);
    const eng::GameObject& camera = addCameraRig(scene, plane, data["player"]);
    addBoard(scene, camera, data["board"]);
    const int enemies = addEnemies(scene, data);
    const LevelFlow flow = addLevelFlowWithoutRules(scene);
    wirePause(flow, addHud(scene, flow.canvas, enemies));
}

} // namespace content
