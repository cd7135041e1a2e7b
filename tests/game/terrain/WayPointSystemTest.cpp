// The road-clearing route and the spawn marker through the engine loop: the
// machine is a vehicle (a kinematic body) moved into waypoint triggers and
// driven or moved against walls, and the level controller fails the level.
#include "game/terrain/WayPointSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "game/machines/RotationHelper.h"
#include "game/terrain/Spawncontrol.h"
#include "kits/tween/PathMover.h"
#include "kits/vehicle/DrivingControls.h"
#include "kits/vehicle/VehicleController.h"
#include "tests/game/flow/LevelSceneFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using kits::vehicle::VehicleController;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

enum class Kind { Truck, Excavator, Loader };

// Route groups, each holding its waypoints 10, 20, 30... along z, and set
// apart in x so that only the one a machine is moved into is touched.
struct Group {
    const char* name;
    float x;
};
// The order matters: startLevel appends the groups to their machine's list as they come, so
// TruckRoute2 becomes entry 2 of the truck list. The 20 m spacing leaves wide gaps between the 4 m
// triggers.
const Group Groups[] = {
    {"TruckRoute0", 20},   {"TruckRoute1", 40},      {"TruckRoute2", 60},
    {"TruckRoute3", 80},   {"ExcavatorRoute0", 100}, {"ExcavatorRoute1", 120},
    {"LoaderRoute0", 140}, {"LoaderRoute1", 160},
};
// The wall stands straight ahead of the machine's start, so driving forward reaches it. The other
// obstacles are on the negative x side, away from the routes.
const eng::Vec3 WallAt{0, 0, 20};
const eng::Vec3 WallGateAt{-40, 0, 0};
const eng::Vec3 RockAt{-80, 0, 20};
const eng::Vec3 CarAt{-120, 0, 20};
const eng::Color Yellow{1, 0.8f, 0, 1};
const eng::Color opaqueBlack{0, 0, 0, 1};

// The box is raised by half its height, so the given position is the middle of its base. The
// ground, 1 m high and placed at y = -1, therefore has its top at 0.
eng::GameObject& block(eng::Scene& s, const std::string& name, eng::Vec3 at, eng::Vec3 size,
                       bool trigger = false, eng::GameObject* parent = nullptr) {
    eng::GameObject& o = s.createObject(name, parent);
    o.transform().setPosition(at);
    auto& box = o.addComponent<eng::BoxCollider>();
    box.size = size;
    box.center = {0, size.y * 0.5f, 0};
    box.isTrigger = trigger;
    return o;
}

// Builds one machine with a WayPointSystem on a flat field and gives the tests ways to move it,
// listen to it and read the log. Helpers look objects up by name on each call, since a test may
// start several levels.
class WayPointSystemTest : public testing_support::LevelSceneTest {
protected:
    struct Setup {
        Kind kind = Kind::Loader;
        int waypointsPerGroup = 3;
        // The number of slots in the route's waypoints list. A value below waypointsPerGroup makes
        // the route too long for it.
        std::size_t room = 8;
        std::function<void(WayPointSystem&)> spoil = {}; // bad wiring a case adds
    };

    // A level with every route group, a wall, a wall gate (a trigger), a rock
    // and the machine at the origin facing +z. With the level controller the
    // level is also started (Play pressed).
    void startLevel(int level, Setup setup, bool withController = false) {
        // Several tests start a level per table row, and they check the log for an exact number of
        // lines. Without this reset, errors or crash lines from one row would count against the
        // next.
        eng::resetStatics();
        eng::Debug::sink().clear();
        paint = std::make_shared<eng::Material>("Body");
        // Starts black so that finding Yellow after set-up proves that the route painted it; a
        // crash must then turn it back to black.
        paint->color = opaqueBlack;
        // Copies the setup and the material pointer, so the callback does not rely on startLevel's
        // locals.
        Build build = [setup, paintRef = paint](eng::Scene& s, eng::GameObject&) {
            block(s, "Ground", {0, -1, 0}, {600, 1, 600});
            for (const Group& g : Groups) {
                eng::GameObject& group = s.createObject(g.name);
                group.transform().setPosition({g.x, 0, 0});
                for (int i = 0; i < setup.waypointsPerGroup; ++i) {
                    eng::GameObject& p =
                        block(s, "P" + std::to_string(i),
                              {g.x, 0, 10.0f * static_cast<float>(i + 1)}, {4, 4, 4}, true, &group);
                    p.tag = "waypoint";
                }
            }
            block(s, "Wall", WallAt, {10, 3, 1}).tag = "Wall";
            block(s, "WallGate", WallGateAt, {4, 4, 4}, true).tag = "Wall";
            block(s, "Rock", RockAt, {10, 3, 1});
            // A traffic car on its path, standing still; its body counts as a wall.
            eng::GameObject& car = s.createObject("TrafficCar");
            car.transform().setPosition(CarAt);
            auto& mover = car.addComponent<kits::tween::PathMover>();
            mover.path = {CarAt, CarAt + eng::Vec3(50, 0, 0)};
            // With no speed the car stays at CarAt, so the place where the machine touches it is
            // fixed. The test therefore reads the mover's paused state instead of watching for
            // movement.
            mover.speed = 0.0f;
            car.addComponent<RotationHelper>().fire = &s.createObject("Fire", &car);
            // The tagged collider is a child, while the mover and the fire belong to the parent. A
            // hit on the body must find its way up to the car.
            block(s, "Car_Body", CarAt, {2, 1.5f, 4}, false, &car).tag = "Wall";

            eng::GameObject& machine = s.createObject("Machine");
            machine.tag = "Player";
            auto& body = machine.addComponent<eng::BoxCollider>();
            // The body rides on its wheels, clear of the ground.
            body.size = {2, 1.5f, 4};
            // Half the height is 0.75, so the underside is at 0.05 above the ground. Touching the
            // untagged ground would count as an other contact and add a metal sound to the exact
            // lists the tests expect.
            body.center = {0, 0.8f, 0};
            // Driven through pedals of its own, always on screen.
            machine.addComponent<VehicleController>().controls =
                &machine.addComponent<kits::vehicle::DrivingControls>();
            auto& source = machine.addComponent<eng::AudioSource>();
            auto& route = machine.addComponent<WayPointSystem>();
            route.Truck = setup.kind == Kind::Truck;
            route.Excavator = setup.kind == Kind::Excavator;
            route.Loader = setup.kind == Kind::Loader;
            eng::GameObject& arrow = s.createObject("Arrow", &machine);
            arrow.transform().setLocalPosition({0, 3, 0});
            route.Arrow = &arrow;
            for (const Group& g : Groups) {
                eng::Transform& t = s.findByPath(g.name)->transform();
                const std::string name = g.name;
                // The name's prefix picks the list, with the loader as the fallback, so a new
                // group must begin with Truck or Excavator unless it belongs to the loader.
                auto& list = name.starts_with("Truck")       ? route.TruckWaypointGroup
                             : name.starts_with("Excavator") ? route.ExcavatorWayPointGroup
                                                             : route.LoaderWayPointGroup;
                list.push_back(&t);
            }
            route.waypoints.resize(setup.room);
            route.audiosource1 = &source;
            // The names are what the audio source's one-shot list returns, so they must match the
            // strings the tests compare with.
            route.checkpoint.name = "checkpoint";
            route.explotion.name = "explotion";
            route.metal.name = "metal";
            route.Particals = {&s.createObject("Sparks", &machine),
                               &s.createObject("Smoke", &machine)};
            // Objs and objcolor are parallel lists, with one colour for each material; the
            // bad-wiring test empties the second to break the pairing.
            route.Objs = {paintRef};
            route.objcolor = {Yellow};
            route.black = opaqueBlack;
            // Runs last, so a case can undo wiring that is otherwise complete and break just one
            // thing.
            if (setup.spoil) {
                setup.spoil(route);
            }
        };
        if (withController) {
            startPlaying(level, build);
        } else {
            startScene(level, build, false);
        }
        // The new machine's sound list starts empty. A count left from the previous level would
        // place the start of the next slice past the end of the list.
        heard = 0;
    }

    WayPointSystem& route() { return *object("Machine").getComponent<WayPointSystem>(); }
    VehicleController& vehicle() { return *object("Machine").getComponent<VehicleController>(); }
    eng::Vec3 arrowFacing() { return object("Machine/Arrow").transform().forward(); }
    eng::Vec3 waypoint(const std::string& path) { return object(path).transform().position(); }
    // A cosine above 0.999 allows roughly 2.5 degrees of error. The direction is taken from the
    // arrow, 3 m above the machine, so a correct arrow also tilts down towards the waypoint.
    bool facing(const std::string& path) {
        const eng::Vec3 from = object("Machine/Arrow").transform().position();
        return glm::dot(arrowFacing(), glm::normalize(waypoint(path) - from)) > 0.999f;
    }
    // Places the machine directly instead of driving it; the frames that follow let the physics
    // step notice the new overlap and deliver the contact.
    void moveTo(eng::Vec3 where) {
        object("Machine").transform().setPosition(where);
        frames(3);
    }
    // The one-shots played since the last call.
    std::vector<std::string> sounds() {
        // The source keeps its whole history, so the slice begins at the number already heard.
        // Calling this and dropping the result marks earlier sounds as heard, which tests do just
        // before the action they measure.
        const std::vector<std::string> all =
            object("Machine").getComponent<eng::AudioSource>()->oneShots();
        std::vector<std::string> fresh(all.begin() + static_cast<long>(heard), all.end());
        heard = all.size();
        return fresh;
    }
    int crashLines() const {
        int n = 0;
        // Matches only the fixed start of the line, spaces included, because the name of the wall
        // that was hit follows it.
        for (const std::string& line : log().texts(eng::LogLevel::Info)) {
            n += line.starts_with("Hit A Wall   ") ? 1 : 0;
        }
        return n;
    }
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }

    std::shared_ptr<eng::Material> paint;

private:
    std::size_t heard = 0;
};

TEST_F(WayPointSystemTest, EachMachinePicksTheRouteOfItsLevelAndHidesTheOthers) {
    struct Case {
        Kind kind;
        int level;
        const char* route; // nullptr: none at this level
        bool arrowShown;
        std::vector<std::string> hidden;
    };
    const std::vector<std::string> truckGroups{"TruckRoute0", "TruckRoute1", "TruckRoute2",
                                               "TruckRoute3"};
    const std::vector<std::string> excavatorGroups{"ExcavatorRoute0", "ExcavatorRoute1"};
    // A truck or excavator with a route hides the other one's groups; without a route it hides its
    // own groups and the arrow. The loader hides nothing and keeps its arrow even at level 1,
    // where it has no route.
    const Case cases[] = {
        {Kind::Truck, 0, "TruckRoute0", true, excavatorGroups},
        {Kind::Truck, 3, "TruckRoute1", true, excavatorGroups},
        {Kind::Truck, 4, "TruckRoute2", true, excavatorGroups},
        {Kind::Truck, 7, "TruckRoute3", true, excavatorGroups},
        {Kind::Truck, 1, nullptr, false, truckGroups},
        {Kind::Truck, 8, nullptr, false, truckGroups},
        {Kind::Excavator, 1, "ExcavatorRoute0", true, truckGroups},
        {Kind::Excavator, 5, "ExcavatorRoute1", true, truckGroups},
        {Kind::Excavator, 0, nullptr, false, excavatorGroups},
        {Kind::Loader, 8, "LoaderRoute0", true, {}},
        {Kind::Loader, 1, nullptr, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("machine " + std::to_string(static_cast<int>(c.kind)) + ", level " +
                     std::to_string(c.level));
        startLevel(c.level, {.kind = c.kind});
        EXPECT_FALSE(active("Machine/Sparks"));
        EXPECT_FALSE(active("Machine/Smoke"));
        EXPECT_EQ(paint->color, Yellow);
        EXPECT_EQ(active("Machine/Arrow"), c.arrowShown);
        for (const Group& g : Groups) {
            const bool hidden =
                std::find(c.hidden.begin(), c.hidden.end(), g.name) != c.hidden.end();
            EXPECT_EQ(active(g.name), !hidden) << g.name;
        }
        const eng::Transform* chosen = route().ActiveWayPointGroup.get();
        // A missing group is compared as an empty name, so a row without a route also fails if
        // some group was chosen.
        EXPECT_EQ(chosen ? chosen->gameObject().name : "", c.route ? c.route : "");

        // The two waits end at 1.9 s and 2.1 s, on either side of the 2 s delay. Until then the
        // arrow keeps pointing along +z, the way the machine faces.
        seconds(1.9);
        EXPECT_FALSE(route().following()) << "the route loads only after 2 s";
        EXPECT_NEAR(arrowFacing().z, 1.0f, 1e-4f) << "the arrow has not turned";
        seconds(0.2);
        EXPECT_EQ(route().following(), c.route != nullptr);
        if (c.route != nullptr) {
            EXPECT_EQ(route().loaded(), 3);
            EXPECT_TRUE(facing(std::string(c.route) + "/P0"));
        }
        EXPECT_THAT(errors(), IsEmpty());
    }
}

TEST_F(WayPointSystemTest, EachWaypointReachedMovesTheArrowOnAndTheLastEndsTheRoute) {
    // A single waypoint is the edge case in which the first contact is also the last, so the arrow
    // never moves on.
    for (int count : {1, 3}) {
        SCOPED_TRACE(std::to_string(count) + " waypoints");
        startLevel(8, {.waypointsPerGroup = count});
        seconds(2.1);
        for (int i = 0; i < count; ++i) {
            const std::string point = "LoaderRoute0/P" + std::to_string(i);
            const bool last = i == count - 1;
            sounds();
            moveTo(waypoint(point));
            EXPECT_FALSE(active(point));
            EXPECT_THAT(sounds(), ElementsAre("checkpoint", "metal"))
                << "a waypoint is also an other contact";
            // The index stops at the last waypoint instead of running past it: three waypoints
            // give 1, 2 and 2, and a single one stays at 0. The end of the route shows in
            // following() and the hidden arrow, not in the index.
            EXPECT_EQ(route().currpoint, last ? count - 1 : i + 1);
            EXPECT_EQ(active("Machine/Arrow"), !last);
            EXPECT_EQ(route().following(), !last);
            if (!last) {
                EXPECT_TRUE(facing("LoaderRoute0/P" + std::to_string(i + 1)));
            }
        }
        EXPECT_THAT(errors(), IsEmpty());
    }
}

TEST_F(WayPointSystemTest, AWaypointReachedOutOfOrderCountsAsTheNextOne) {
    startLevel(8, {});
    seconds(2.1);
    // Contacts are counted, not matched to the expected waypoint. Touching P2 first hides P2 and
    // moves the index to 1, so the arrow turns to P1; P0 then makes it 2, and P1 as the third
    // contact ends the route.
    moveTo(waypoint("LoaderRoute0/P2"));
    EXPECT_EQ(route().currpoint, 1);
    EXPECT_FALSE(active("LoaderRoute0/P2"));
    EXPECT_TRUE(facing("LoaderRoute0/P1"));
    moveTo(waypoint("LoaderRoute0/P0"));
    EXPECT_EQ(route().currpoint, 2);
    moveTo(waypoint("LoaderRoute0/P1"));
    EXPECT_EQ(route().currpoint, 2);
    EXPECT_FALSE(active("Machine/Arrow"));
}

TEST_F(WayPointSystemTest, WaypointsCountOnlyOnceTheMachinesRouteIsLoaded) {
    struct Case {
        const char* name;
        Kind kind;
        int level;
        double after; // seconds before the contact
        const char* point;
    };
    // The loader row has to stay last, because the checks after the loop carry on with the level
    // it started. The truck row uses an excavator point, since a truck without a route hides its
    // own groups.
    const Case cases[] = {
        {"a truck with no route at its level", Kind::Truck, 1, 3.0, "ExcavatorRoute0/P0"},
        {"the loader before its route loads", Kind::Loader, 8, 0.5, "LoaderRoute0/P0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startLevel(c.level, {.kind = c.kind});
        seconds(c.after);
        sounds();
        moveTo(waypoint(c.point));
        EXPECT_TRUE(active(c.point)) << "left for the route it belongs to";
        // The contact itself still happens, so the metal sound is heard, but there is no
        // checkpoint sound and the waypoint stays in place.
        EXPECT_THAT(sounds(), ElementsAre("metal"));
        EXPECT_EQ(route().currpoint, 0);
    }
    // The loader's route, once loaded, still starts at its first waypoint.
    seconds(2.0);
    EXPECT_TRUE(route().following());
    EXPECT_TRUE(facing("LoaderRoute0/P0"));
}

TEST_F(WayPointSystemTest, TheFirstWallWrecksTheMachineOnceAndOtherContactsSoundMetal) {
    struct Case {
        const char* name;
        // Held as a function because the contact may only happen after the loop has started the
        // level for that row.
        std::function<void()> firstWall;
        const char* wallName;
        eng::Vec3 secondWall; // where the machine then touches the other wall
    };
    // The two rows swap the walls, so both the solid wall and the trigger gate are tried as the
    // first and as the second contact. Stopping 2.45 short puts the machine's front at 17.55 + 2 =
    // 19.55, just into the wall's face at 19.5.
    const Case cases[] = {
        {"driven into the wall",
         [this] {
             engine().input().setAxis("Drive Throttle", 1.0f);
             seconds(3.0);
         },
         "Wall", WallGateAt},
        {"through the wall gate", [this] { moveTo(WallGateAt); }, "WallGate",
         WallAt - eng::Vec3(0, 0, 2.45f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The level controller is needed here, as the crash has to leave a failure pending on it.
        startLevel(8, {}, true);
        sounds();
        // A rock is an other contact.
        moveTo(RockAt - eng::Vec3(0, 0, 2.45f));
        EXPECT_THAT(sounds(), ElementsAre("metal"));
        EXPECT_FALSE(route().crashed());
        // Back to the start so that the drive is in line with the wall, and the sounds are drained
        // so that the crash is measured alone.
        moveTo({0, 0, 0});
        sounds();

        c.firstWall();
        // With the throttle released, the second wall is met through the move alone.
        engine().input().setAxis("Drive Throttle", 0.0f);
        EXPECT_TRUE(route().crashed());
        EXPECT_THAT(sounds(), ElementsAre("explotion"));
        EXPECT_THAT(log().texts(eng::LogLevel::Info),
                    testing::Contains(std::string("Hit A Wall   ") + c.wallName));
        EXPECT_TRUE(active("Machine/Sparks"));
        EXPECT_TRUE(active("Machine/Smoke"));
        EXPECT_EQ(paint->color, opaqueBlack);
        EXPECT_FALSE(vehicle().canControl());
        EXPECT_FALSE(vehicle().engineRunning());
        EXPECT_TRUE(failurePending());

        // The other wall: nothing more, the engine is not toggled back on.
        moveTo(c.secondWall);
        frames(3);
        // An empty list shows that a wrecked machine makes neither the explosion nor the metal
        // sound again, and the single crash line shows that the second wall was not taken for
        // another crash.
        EXPECT_THAT(sounds(), IsEmpty());
        EXPECT_EQ(crashLines(), 1);
        EXPECT_FALSE(vehicle().engineRunning());
        EXPECT_THAT(errors(), IsEmpty());
    }
}

TEST_F(WayPointSystemTest, HittingATrafficCarWrecksTheCarAndTheMachine) {
    startLevel(8, {}, true);
    // The fire object is created active, so it must have been hidden at start; otherwise its being
    // active after the crash would prove nothing.
    EXPECT_FALSE(active("TrafficCar/Fire"));
    // The car's body reaches back to z = 18 and the machine's front is at 16.1 + 2 = 18.1, so they
    // overlap by 0.1.
    moveTo(CarAt - eng::Vec3(0, 0, 3.9f));
    EXPECT_TRUE(route().crashed());
    EXPECT_THAT(log().texts(eng::LogLevel::Info), testing::Contains("Hit A Wall   Car_Body"));
    EXPECT_TRUE(object("TrafficCar").getComponent<kits::tween::PathMover>()->paused());
    EXPECT_TRUE(active("TrafficCar/Fire"));
    EXPECT_FALSE(vehicle().canControl());
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(WayPointSystemTest, AWallCrashAtLevelEightFailsTheLevelThreeSecondsLater) {
    startLevel(8, {}, true);
    seconds(2.1);
    moveTo(WallGateAt);
    // The frames inside moveTo also count towards the 3 s, so slightly less than 0.1 s remains at
    // the first check. Time scale 0 then shows that the game stops under the panel.
    seconds(2.9);
    EXPECT_FALSE(active("Canvas/failedPanel"));
    seconds(0.2);
    EXPECT_TRUE(active("Canvas/failedPanel"));
    EXPECT_EQ(timeScale(), 0.0f);
}

TEST_F(WayPointSystemTest, BadWiringIsReportedByNameAndTheRestStillWorks) {
    struct Case {
        const char* name;
        Setup setup;
        const char* error;
        int loaded;
    };
    // The loaded column gives how many waypoints the route still takes in despite the fault: two
    // when there is room for two, none without a group, and the full three when only sound, colour
    // or arrow is missing.
    const Case cases[] = {
        {"too little room", {.room = 2}, "waypoints has room for 2", 2},
        {"no loader group",
         {.spoil =
              [](WayPointSystem& r) {
                  r.LoaderWayPointGroup.clear();
              }},
         "LoaderWayPointGroup[0] is missing",
         0},
        {"no audio source",
         {.spoil =
              [](WayPointSystem& r) {
                  r.audiosource1 = nullptr;
              }},
         "audiosource1 is not assigned",
         3},
        {"too few colours",
         {.spoil =
              [](WayPointSystem& r) {
                  r.objcolor.clear();
              }},
         "objcolor has 0 entries for 1 Objs",
         3},
        {"no arrow",
         {.spoil =
              [](WayPointSystem& r) {
                  r.Arrow = nullptr;
              }},
         "Arrow is not assigned",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startLevel(8, c.setup);
        seconds(2.1);
        EXPECT_EQ(route().loaded(), c.loaded);
        moveTo(waypoint("LoaderRoute0/P0"));
        moveTo(waypoint("LoaderRoute0/P1"));
        frames(3);
        // Two contacts are made, so three loaded waypoints give index 2. With two loaded, the
        // second contact is the last and the index stays at 1; with none loaded, it stays at 0.
        EXPECT_EQ(route().currpoint, std::min(2, std::max(0, c.loaded - 1)));
        const std::vector<std::string> faults = errors();
        // The contacts and extra frames above give the fault several chances to be reported again,
        // and exactly one line must remain.
        ASSERT_EQ(faults.size(), 1u) << "reported once";
        EXPECT_THAT(faults[0], HasSubstr("WayPointSystem on 'Machine'"));
        EXPECT_THAT(faults[0], HasSubstr(c.error));
    }
}

// --- Spawncontrol -----------------------------------------------------------------

class SpawncontrolTest : public testing_support::LevelSceneTest {
protected:
    // The machine begins inside the 20 x 4 x 20 trigger and turned by 90 degrees, so the marker
    // has to copy a rotation as well as a place. Leaving out the player exercises the unassigned
    // reference.
    void startSpawner(bool withPlayer = true) {
        eng::resetStatics();
        eng::Debug::sink().clear();
        startScene(
            8,
            [withPlayer](eng::Scene& s, eng::GameObject&) {
                block(s, "Ground", {0, -1, 0}, {200, 1, 200});
                eng::GameObject& machine = block(s, "Machine", {5, 0, 3}, {2, 1.5f, 4});
                machine.tag = "Player";
                machine.transform().setEulerAngles({0, 90, 0});
                auto& moved = machine.addComponent<eng::RigidBody>();
                // Kinematic and without gravity, so the machine moves only when a test sets its
                // position, and its collider can still enter and leave the trigger.
                moved.isKinematic = true;
                moved.useGravity = false;
                eng::GameObject& stranger = block(s, "Stranger", {-50, 0, 0}, {1, 1, 1});
                auto& body = stranger.addComponent<eng::RigidBody>();
                body.isKinematic = true;
                body.useGravity = false;
                auto& spawner =
                    block(s, "Spawner", {0, 0, 0}, {20, 4, 20}, true).addComponent<Spawncontrol>();
                // The marker object begins at the origin, away from the machine at (5, 0, 3), so
                // it is plain whether the spawner has moved it.
                spawner.SpawnObj = &s.createObject("SpawnPoint");
                if (withPlayer) {
                    spawner.Player = &machine;
                }
            },
            false);
    }
    eng::Transform& marker() { return object("SpawnPoint").transform(); }
    eng::Transform& player() { return object("Machine").transform(); }
    void expectMarkerOnPlayer() {
        EXPECT_NEAR(glm::distance(marker().position(), player().position()), 0.0f, 1e-4f);
        // A quaternion and its negative stand for the same rotation, so the dot product may be 1
        // or -1; the absolute value accepts both.
        EXPECT_NEAR(std::abs(glm::dot(marker().rotation(), player().rotation())), 1.0f, 1e-4f);
    }
    int logged(const std::string& line) const {
        const auto lines = log().texts(eng::LogLevel::Info);
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};

TEST_F(SpawncontrolTest, TheMarkerTakesThePlayersPoseAtStartAndWhenThePlayerLeaves) {
    startSpawner();
    EXPECT_NEAR(marker().position().x, 5.0f, 1e-4f);
    expectMarkerOnPlayer();
    frames(3);
    // The machine starts inside, so the enter line comes without any move. A repeated line would
    // show that staying inside is taken for entering again.
    EXPECT_EQ(logged("Spawner ON"), 1);

    // Inside, moving does not move the marker.
    player().setPosition({-4, 0, -4});
    frames(3);
    EXPECT_NEAR(marker().position().x, 5.0f, 1e-4f);

    // Well outside the volume, which reaches 10 m from its centre, and with a new heading, so the
    // marker must take both parts of the pose on leaving.
    player().setPosition({60, 0, 10});
    player().setEulerAngles({0, 180, 0});
    frames(3);
    EXPECT_EQ(logged("Spawner off"), 1);
    expectMarkerOnPlayer();

    // Another machine coming and going is no player.
    object("Stranger").transform().setPosition({0, 0, 0});
    frames(3);
    object("Stranger").transform().setPosition({-50, 0, 0});
    frames(3);
    EXPECT_EQ(logged("Spawner ON"), 1);
    EXPECT_EQ(logged("Spawner off"), 1);
    // The stranger has crossed the same trigger by now. The marker still being at 60 shows that
    // its leaving did not refresh the pose, just as the unchanged line counts show that it was not
    // announced.
    EXPECT_NEAR(marker().position().x, 60.0f, 1e-4f);
    EXPECT_THAT(log().texts(eng::LogLevel::Error), IsEmpty());
}

TEST_F(SpawncontrolTest, AMissingPlayerIsReportedAndTheMarkerStays) {
    startSpawner(false);
    // Asserted rather than expected, because the next check reads the first entry of this list.
    ASSERT_EQ(log().texts(eng::LogLevel::Error).size(), 1u);
    EXPECT_THAT(log().texts(eng::LogLevel::Error)[0],
                HasSubstr("Spawncontrol on 'Spawner': Player is not assigned"));
    EXPECT_NEAR(glm::length(marker().position()), 0.0f, 1e-4f);
}

} // namespace
