/*
 * Builds the roads from roads.json in two steps: first the route guidance on the three driving
 * machines, then the road network under the root of the road clearing level. Both steps ask
 * MissionKinds which level is which, so the mission table has to be filled before addSnowRoads
 * runs. The Levels/LevelN roots, the machines and the manager's RaiseLowerTerrain must exist by
 * then too. A data error is reported through fail on a field, so that the message can point into
 * the data.
 */
#include "content/SnowRoads.h"

#include "content/DataFile.h"
#include "content/SceneKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/machines/RotationHelper.h"
#include "game/machines/parentTrigger.h"
#include "game/state/MissionKinds.h"
#include "game/terrain/Digger.h"
#include "game/terrain/RaiseLowerTerrain.h"
#include "game/terrain/Spawncontrol.h"
#include "game/terrain/WayPointSystem.h"
#include "kits/tween/PathMover.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace content {
namespace {

// Limit for the places and sizes read from roads.json; a snow row's z, for example, is read
// between -10000 and 10000.
constexpr float placeLimit = 10'000.0f;
// Route entries may name the levels 0 to 8.
constexpr int snowLevels = 9;
constexpr std::size_t bucketSnowPieces = 7;
constexpr float arrowHeight = 5.0f;

eng::Color readColor(const DataField& field) {
    // The size is tested first, so the four indexed reads below have their elements. Channels are
    // fractions from 0 to 1, not 0 to 255.
    if (field.size() != 4) {
        field.fail("expected four numbers [r, g, b, a]");
    }
    return {field[0].number(0.0f, 1.0f), field[1].number(0.0f, 1.0f), field[2].number(0.0f, 1.0f),
            field[3].number(0.0f, 1.0f)};
}

// Finds the content root that a "level" field names. The root has to be in the scene already; none
// is created here, and a missing one fails at that field.
eng::GameObject& levelRoot(eng::Scene& scene, const DataField& level) {
    const int index = level.wholeNumber(0, snowLevels - 1);
    eng::GameObject* root = scene.findByPath(fmt::format("Levels/Level{}", index));
    if (root == nullptr) {
        level.fail(fmt::format("level {} has no content root Levels/Level{}", index, index));
    }
    return *root;
}

// A box at `position` whose bottom stands on that point.
eng::BoxCollider& addBox(eng::Scene& scene, eng::GameObject& parent, std::string name,
                         eng::Vec3 position, eng::Vec3 size, bool trigger) {
    eng::GameObject& object = scene.createObject(std::move(name), &parent);
    // This is a scene position, not one relative to the parent, so the data can give road
    // coordinates whatever object the box hangs under.
    object.transform().setPosition(position);
    auto& box = object.addComponent<eng::BoxCollider>();
    box.size = size;
    // The centre is lifted by half the height: a box 4 high gets its centre at 2 and reaches from
    // 0 to 4 above the object.
    box.center = {0.0f, size.y / 2.0f, 0.0f};
    box.isTrigger = trigger;
    return box;
}

// One route group: its waypoints as children, in driving order.
eng::Transform& addRouteGroup(eng::Scene& scene, std::string name, const DataField& route,
                              eng::Vec3 waypointSize) {
    eng::GameObject& parent = levelRoot(scene, route["level"]);
    // The "hidden" field is optional, and a route without it is shown. A hidden group is still
    // built in full, waypoints included.
    const bool hidden = route.has("hidden") && route["hidden"].flag();
    eng::GameObject& group = addPanel(scene, &parent, std::move(name), !hidden);
    const DataField points = route["waypoints"];
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Children are created in the order of the data, so child i is the i-th point of the
        // drive. They are triggers, so a machine passes through them instead of hitting them.
        eng::BoxCollider& box = addBox(scene, group, fmt::format("Waypoint{}", i),
                                       points[i].vector3(placeLimit), waypointSize, true);
        box.gameObject().tag = "waypoint";
    }
    return group.transform();
}

// A machine follows its route entries in the order of the levels it is
// guided at (MissionKinds::routeEntry); a hidden group is left for the scene
// to show.
void checkRouteOrder(const DataField& route, Machine driver, std::string_view machine,
                     std::size_t entry) {
    // A hidden entry skips the test but still takes up an index in the list. Placed before a
    // guided route, it shifts the entry number which that route is compared with.
    if (route.has("hidden") && route["hidden"].flag()) {
        return;
    }
    const DataField level = route["level"];
    const int index = level.wholeNumber(0, snowLevels - 1);
    const int follows = MissionKinds::routeEntry(driver, index);
    // A negative answer means that the machine is not guided at this level. It has to be handled
    // before the cast below, which would turn -1 into a huge unsigned number.
    if (follows < 0) {
        level.fail(fmt::format("the {} follows no route at level {}, by its mission in "
                               "machines.json",
                               machine, index));
    }
    // The entry's place in the list must equal the place MissionKinds works out. If routeEntry
    // gives 1 for level 4, the route for level 4 has to be entry 1; as entry 0 it fails here
    // instead of guiding the machine at the wrong level.
    if (static_cast<std::size_t>(follows) != entry) {
        level.fail(fmt::format("the {} follows its route entry {} at level {}, by the levels' "
                               "missions in machines.json, not entry {}",
                               machine, follows, index, entry));
    }
}

// Builds the groups of one machine, with groups[i] made from routes[i], hidden ones included.
// Besides the list it raises `most` to the largest waypoint count it meets; the caller sets the
// starting value.
std::vector<eng::Ref<eng::Transform>> addRouteGroups(eng::Scene& scene, Machine driver,
                                                     std::string_view machine,
                                                     const DataField& routes,
                                                     eng::Vec3 waypointSize, std::size_t& most) {
    std::vector<eng::Ref<eng::Transform>> groups;
    for (std::size_t i = 0; i < routes.size(); ++i) {
        // The order is checked before the group is built, so an entry out of order stops the load
        // before its objects are made.
        checkRouteOrder(routes[i], driver, machine, i);
        groups.emplace_back(
            &addRouteGroup(scene, fmt::format("{}Route{}", machine, i), routes[i], waypointSize));
        // Routes of 5, 9 and 7 waypoints leave `most` at 9, if it started at 0.
        most = std::max(most, routes[i]["waypoints"].size());
    }
    return groups;
}

// The route guidance on a machine's root: the arrow above it, its sounds,
// its crash effects and its paint, which one renderer of the machine draws.
WayPointSystem& addGuidance(eng::Scene& scene, eng::GameObject& root, eng::GameObject& paintedBody,
                            const DataField& paint, std::string_view machine) {
    // The arrow, the sounds and the crash effects become children of the machine's root, so they
    // travel with it.
    auto& route = root.addComponent<WayPointSystem>();
    route.Arrow = &scene.createObject("RouteArrow", &root);
    route.Arrow->transform().setLocalPosition({0.0f, arrowHeight, 0.0f});
    eng::GameObject& sounds = scene.createObject("RouteSounds", &root);
    route.audiosource1 = &sounds.addComponent<eng::AudioSource>();
    route.checkpoint = eng::AudioClip{"checkpoint"};
    route.explotion = eng::AudioClip{"explotion"};
    route.metal = eng::AudioClip{"metal"};
    route.Particals = {&addPanel(scene, &root, "CrashSmoke"), &addPanel(scene, &root, "CrashFire")};
    // The renderer and the guidance hold the same material, so a colour set through Objs shows on
    // the painted body. A separate copy in either place would cut that link.
    auto material = std::make_shared<eng::Material>(fmt::format("{}Paint", machine));
    paintedBody.addComponent<eng::MeshRenderer>().sharedMaterial = material;
    route.Objs = {material};
    // Objs and objcolor are filled in step, one colour for the one material. The machine's name is
    // the key of its colour, while "wrecked" is shared by the three machines.
    route.objcolor = {readColor(paint[machine])};
    route.black = readColor(paint["wrecked"]);
    return route;
}

void addRoutes(eng::Scene& scene, const RoadMachines& m, const DataField& data) {
    const DataField routes = data["routes"];
    const DataField paint = data["paint"];
    const eng::Vec3 size = data["waypointSize"].vector3(placeLimit);
    // What sets one machine apart from the others. The two member pointers name the WayPointSystem
    // fields that belong to it, so that one loop can fill a different flag and group list for
    // each.
    struct Driver {
        eng::GameObject& root;
        eng::GameObject& body;
        Machine driver;
        const char* machine;
        bool WayPointSystem::*flag;
        std::vector<eng::Ref<eng::Transform>> WayPointSystem::*groups;
    };
    // The text name serves as the key in both "routes" and "paint" and as the prefix of object
    // names such as truckRoute0, so changing it means changing the data as well. The loader is
    // painted on its body child, the other two on their root.
    const Driver drivers[] = {
        {m.truck, m.truck, Machine::Truck, "truck", &WayPointSystem::Truck,
         &WayPointSystem::TruckWaypointGroup},
        {m.excavator, m.excavator, Machine::Excavator, "excavator", &WayPointSystem::Excavator,
         &WayPointSystem::ExcavatorWayPointGroup},
        {m.loader, m.loaderBody, Machine::Loader, "loader", &WayPointSystem::Loader,
         &WayPointSystem::LoaderWayPointGroup},
    };
    for (const Driver& d : drivers) {
        WayPointSystem& route = addGuidance(scene, d.root, d.body, paint, d.machine);
        route.*d.flag = true;
        std::size_t most = 0;
        route.*d.groups = addRouteGroups(scene, d.driver, d.machine, routes[d.machine], size, most);
        // Sized for the longest route of this machine, so that an index into one of its groups
        // fits here too. The slots are made but not filled at this point.
        route.waypoints.resize(most);
    }
}

void addWalls(eng::Scene& scene, eng::GameObject& level, const DataField& walls) {
    for (const DataField& wall : walls.elements()) {
        // Walls are solid, and their tag is the one the bodies of the traffic cars carry as well.
        eng::BoxCollider& box =
            addBox(scene, level, wall["name"].text(), wall["position"].vector3(placeLimit),
                   wall["size"].vector3(placeLimit), false);
        box.gameObject().tag = "Wall";
    }
}

// Rows of snow across the road; each piece is solid until the bucket takes it.
void addSnowRows(eng::Scene& scene, eng::GameObject& level, const DataField& rows) {
    // Each z in the data gives one row of three pieces, so four values make twelve boxes. The
    // pieces stand at scene positions, and the row objects merely group them.
    eng::GameObject& snow = scene.createObject("RoadSnow", &level);
    const eng::Vec3 size = rows["pieceSize"].vector3(placeLimit);
    const float left = rows["left"].number(-placeLimit, placeLimit);
    const float right = rows["right"].number(-placeLimit, placeLimit);
    const DataField along = rows["z"];
    for (std::size_t i = 0; i < along.size(); ++i) {
        const float z = along[i].number(-placeLimit, placeLimit);
        eng::GameObject& row = scene.createObject(fmt::format("SnowRow{}", i), &snow);
        // The three pieces share one size, so the gaps between them follow from left, right and
        // the width. With left -3, right 3 and pieces 3 wide they meet edge to edge.
        addBox(scene, row, "Left", {left, 0.0f, z}, size, false);
        addBox(scene, row, "Center", {0.0f, 0.0f, z}, size, false);
        addBox(scene, row, "Right", {right, 0.0f, z}, size, false);
    }
}

// The snow the bucket shows as it fills: seven pieces, hidden until a fill
// stage shows one, and a pose for each of the 23 stages, rising and growing.
void addBucketFill(eng::Scene& scene, eng::GameObject& bucket, Digger& digger,
                   const DataField& fill) {
    for (std::size_t i = 0; i < bucketSnowPieces; ++i) {
        digger.SnowMeshes.emplace_back(
            &addPanel(scene, &bucket, fmt::format("BucketSnow{}", i), false));
    }
    const eng::Vec3 first = fill["firstPose"].vector3(placeLimit);
    const float rise = fill["risePerStage"].number(0.0f, 1.0f);
    const float grow = fill["growPerStage"].number(0.0f, 1.0f);
    eng::GameObject& poses = scene.createObject("FillStages", &bucket);
    for (std::size_t i = 0; i < Digger::FillStages; ++i) {
        // The stage objects carry nothing but a pose. Their order in SnowPosition is the fill
        // order, so index 0 is the lowest and smallest.
        eng::Transform& pose =
            scene.createObject(fmt::format("FillStage{}", i), &poses).transform();
        const auto stage = static_cast<float>(i);
        // Stage 0 is the first pose itself, at scale 1. With a rise of 0.02 and a growth of 0.05,
        // stage 10 lies 0.2 higher and is 1.5 times as tall; width and depth stay the same.
        pose.setLocalPosition(first + eng::Vec3(0.0f, rise * stage, 0.0f));
        pose.setLocalScale({1.0f, 1.0f + grow * stage, 1.0f});
        digger.SnowPosition.emplace_back(&pose);
    }
}

// The loader bucket's sensor (it sweeps the snow up, and digs the level-8
// terrain once the arm lowers it into the road) and the snow box riding
// before it. With the arm at rest the sensor's bottom stands its clearance
// above the ground the loader stands on, wherever the bucket hangs.
void addLoaderBucket(eng::Scene& scene, const RoadMachines& m, const DataField& road) {
    eng::GameObject& bucket = m.loaderBucket.gameObject();
    const DataField volume = road["bucketSensor"];
    auto& sensor = bucket.addComponent<eng::BoxCollider>();
    sensor.size = volume["size"].vector3(placeLimit);
    const float clearance = volume["clearance"].number(0.0f, 10.0f);
    // Read from the poses at the time of the call, so the arm must be at rest when this runs. A
    // raised bucket would give too large a height and push the sensor too low.
    const float restHeight = bucket.transform().position().y - m.loader.transform().position().y;
    // The centre is relative to the bucket, so the bucket's height is taken off again. With a
    // clearance of 0.2, a sensor 1 high and a bucket 1.5 above the loader's root, the centre is
    // 0.2 + 0.5 - 1.5 = -0.8, which puts the bottom 0.2 above the ground.
    sensor.center = {0.0f, clearance + sensor.size.y / 2.0f - restHeight, 0.0f};
    sensor.isTrigger = true;
    auto& digger = bucket.addComponent<Digger>();
    digger.ForLoadersOnly = true;
    digger.Position = &m.manager;
    // The manager must carry its RaiseLowerTerrain before this line, because the component is used
    // at once. addSnowSites adds one to the manager it is given, so that call has to come first.
    m.manager.getComponent<RaiseLowerTerrain>()->diggerPosition1 = &m.loaderBucket;
    addBucketFill(scene, bucket, digger, road["bucketFill"]);

    const DataField box = road["snowBox"];
    // The mount holds the offset from the bucket, and the box inside it is given none of its own.
    // The digger receives both, the mount as Parent and the box as OBJ.
    eng::GameObject& mount = scene.createObject("SnowBoxMount", &bucket);
    mount.transform().setLocalPosition(box["mount"].vector3(placeLimit));
    eng::GameObject& snowBox = scene.createObject("SnowBox", &mount);
    snowBox.addComponent<eng::BoxCollider>().size = box["size"].vector3(placeLimit);
    auto& holder = snowBox.addComponent<parentTrigger>();
    holder.WheelLoader = &m.loader;
    holder.backmesh = &addPanel(scene, &snowBox, "SnowBoxBack", false);
    digger.Parent = &mount;
    digger.OBJ = &snowBox;
}

// The loader's spawn marker follows it whenever it leaves the start zone.
void addSpawnZone(eng::Scene& scene, eng::GameObject& level, const RoadMachines& m,
                  const DataField& zone) {
    eng::BoxCollider& volume =
        addBox(scene, level, "SpawnZone", zone["position"].vector3(placeLimit),
               zone["size"].vector3(placeLimit), true);
    auto& spawn = volume.gameObject().addComponent<Spawncontrol>();
    // The marker is a child of the level, not of the loader, so it stays where it was put when the
    // loader drives on.
    spawn.SpawnObj = &scene.createObject("LoaderSpawnPoint", &level);
    spawn.Player = &m.loader;
}

// A car looping its lanes: four spinning wheels, a fire shown when a machine
// hits it, and a body that counts as a wall, painted with the shared car paint.
void addCar(eng::Scene& scene, eng::GameObject& traffic, std::size_t index, const DataField& car,
            eng::Vec3 size, const std::shared_ptr<eng::Material>& paint, eng::Color color,
            eng::Color wrecked) {
    eng::GameObject& root = scene.createObject(fmt::format("TrafficCar{}", index), &traffic);
    auto& mover = root.addComponent<kits::tween::PathMover>();
    mover.speed = car["speed"].number(0.0f, 100.0f);
    mover.loop = true;
    // The points are passed on in the order of the data; with loop set, that order is the lane the
    // car drives round.
    const DataField path = car["path"];
    for (std::size_t i = 0; i < path.size(); ++i) {
        mover.path.push_back(path[i].vector3(placeLimit));
    }
    auto& helper = root.addComponent<RotationHelper>();
    for (int i = 0; i < 4; ++i) {
        eng::Transform& wheel = scene.createObject(fmt::format("Wheel{}", i), &root).transform();
        // Even wheels go to the left and odd ones to the right, the first two in front. For a car
        // 2 wide and 4.5 long, wheel 0 sits at (-1, 0.4, 1.5) and wheel 3 at (1, 0.4, -1.5).
        wheel.setLocalPosition(
            {i % 2 == 0 ? -size.x / 2 : size.x / 2, 0.4f, i < 2 ? size.z / 3 : -size.z / 3});
        helper.tire.emplace_back(&wheel.gameObject());
    }
    helper.fire = &addPanel(scene, &root, "Fire");
    helper.CarMaterial = paint;
    helper.CarColor = color;
    helper.DistroyColor = wrecked;
    eng::BoxCollider& body = addBox(scene, root, "Car_Body", {}, size, false);
    body.gameObject().tag = "Wall";
    // addBox has just set a scene position of zero. Resetting the local position puts the body on
    // its car wherever the root stands, with its bottom at the root's height.
    body.gameObject().transform().setLocalPosition({});
    body.gameObject().addComponent<eng::MeshRenderer>().sharedMaterial = paint;
}

void addTraffic(eng::Scene& scene, eng::GameObject& level, const DataField& data) {
    eng::GameObject& traffic = scene.createObject("Traffic", &level);
    const eng::Vec3 size = data["carSize"].vector3(placeLimit);
    // One material for all the cars, so a colour set on it shows on each of them.
    const auto paint = std::make_shared<eng::Material>("CarPaint");
    const eng::Color color = readColor(data["color"]);
    const eng::Color wrecked = readColor(data["wreckedColor"]);
    const DataField cars = data["cars"];
    for (std::size_t i = 0; i < cars.size(); ++i) {
        addCar(scene, traffic, i, cars[i], size, paint, color, wrecked);
    }
}

// The road clearing's level, by the levels' missions; -1 for none.
int roadClearingLevel() {
    // Takes the lowest level of that kind. An empty mission table gives -1, which addRoadNetwork
    // reports as an error.
    for (int level = 0; level < MissionKinds::count(); ++level) {
        if (MissionKinds::is(level, Mission::RoadClearing)) {
            return level;
        }
    }
    return -1;
}

// Under the content root of the road clearing's level.
void addRoadNetwork(eng::Scene& scene, const RoadMachines& m, const DataField& road) {
    const int index = roadClearingLevel();
    if (index < 0) {
        road.fail("the road network needs a level whose mission is \"road clearing\" "
                  "(machines.json)");
    }
    eng::GameObject* level = scene.findByPath(fmt::format("Levels/Level{}", index));
    if (level == nullptr) {
        road.fail(fmt::format("the road network needs the content root Levels/Level{}", index));
    }
    // The walls, snow, spawn zone and traffic hang under this one object, and so under the level's
    // root. The bucket parts go on the loader itself, which does not belong to a level.
    eng::GameObject& network = scene.createObject("RoadNetwork", level);
    addWalls(scene, network, road["walls"]);
    addSnowRows(scene, network, road["snowRows"]);
    addSpawnZone(scene, network, m, road["spawnZone"]);
    addTraffic(scene, network, road["traffic"]);
    addLoaderBucket(scene, m, road);
}

} // namespace

void addSnowRoads(eng::Scene& scene, const RoadMachines& machines) {
    const DataField data = DataFile::load("roads.json").root();
    addRoutes(scene, machines, data);
    addRoadNetwork(scene, machines, data["road"]);
}

} // namespace content
