// The bucket, truck and site sensors through the engine loop: machines and
// buckets are kinematic bodies moved by their transforms into trigger
// volumes, and the sensors turn the contacts into flags, mission-manager
// calls and objective reports.
#include "content/SnowMissions.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneRegistry.h"
#include "game/flow/ObjectiveHandler.h"
#include "game/machines/Checkpoint.h"
#include "game/machines/ExcavatorManager.h"
#include "game/machines/check.h"
#include "game/machines/parentTrigger.h"
#include "game/machines/safezone.h"
#include "game/machines/settrigger.h"
#include "game/machines/settrigger1.h"
#include "game/machines/successout.h"
#include "game/state/GlobalScripts.h"
#include "kits/vehicle/DrivingControls.h"
#include "kits/vehicle/ShowcaseCamera.h"
#include "kits/vehicle/VehicleCamera.h"
#include "kits/vehicle/VehicleController.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using kits::vehicle::VehicleController;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// reports() subtracts from this number, so it has to equal the number of targets that objectives()
// puts into the kill objective.
constexpr int ReportsNeeded = 5;
// Forty units of z separate the two spots, while the sensors are at most 4 wide, so a body parked
// at Away, even with a few units of x added, touches none of them.
const eng::Vec3 Away{0.0f, 0.0f, -20.0f};
const eng::Vec3 AtSite{0.0f, 0.0f, 20.0f};

// Base of the sensor tests. startLevel() builds ground, objectives and the test's own objects,
// moveTo() brings bodies into contact, and the outcome is read from GlobalScripts, the log and
// reports().
class SiteSensorsTest : public testing_support::EngineTest {
protected:
    using Build = std::function<void(eng::Scene&)>;

    // The level index is a static, so it is set after the statics are reset, and before the scene
    // starts, so that code running at start-up already reads the right level.
    void startLevel(int level, Build build) {
        eng::resetStatics();
        GlobalScripts::CurrLevelIndex = level;
        // `build` is copied into the scene's lambda, so the registered scene does not depend on
        // this function's parameter staying alive.
        start(eng::SceneRegistry().add("Snow_GP", [build](eng::Scene& s) {
            content::loadSnowMissions(); // the levels' kinds, as the game's build reads them
            box(s, "Ground", {0, -0.5f, 0}, {400, 1, 400});
            objectives(s);
            build(s);
        }));
        // A frame runs first because ObjectiveHandler::instance has to be in place before it is
        // used. Setting up the objective here also gives reports() a count of Enemies to start
        // from.
        engine().frame();
        ObjectiveHandler::instance->InitObjeiveMech();
    }
    // Enemies is what is still open: 5 at the start gives 0 reports, and one report lowers it to
    // 4, which gives 1.
    int reports() const { return ReportsNeeded - ObjectiveHandler::instance->Enemies; }
    std::vector<std::string> lines() const { return log().texts(eng::LogLevel::Info); }
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }
    // Moves an object and lets the physics steps see it.
    void moveTo(const std::string& path, eng::Vec3 where) {
        object(path).transform().setPosition(where);
        // Setting the transform alone raises no contact. The frames that follow let the trigger's
        // enter or exit be noticed and handled before the test looks at the result.
        frames(3);
    }

    // `at` is the middle of the box: the ground, 1 high at y = -0.5, has its top at y = 0, the
    // height at which the vehicles stand.
    static eng::GameObject& box(eng::Scene& s, const std::string& name, eng::Vec3 at,
                                eng::Vec3 size, bool trigger = false,
                                eng::GameObject* parent = nullptr) {
        eng::GameObject& o = s.createObject(name, parent);
        o.transform().setPosition(at);
        auto& collider = o.addComponent<eng::BoxCollider>();
        collider.size = size;
        collider.isTrigger = trigger;
        return o;
    }
    // A machine part moved by its transform.
    static eng::GameObject& mover(eng::Scene& s, const std::string& name, eng::Vec3 at,
                                  const std::string& tag = "Untagged") {
        eng::GameObject& o = box(s, name, at, {1, 1, 1});
        o.tag = tag;
        // Kinematic and without gravity, the body stays exactly where moveTo() puts it; a falling
        // or pushed body could leave the trigger by itself and raise an exit the test did not ask
        // for.
        auto& body = o.addComponent<eng::RigidBody>();
        body.isKinematic = true;
        body.useGravity = false;
        return o;
    }
    // The collider is 1.5 high and centred 0.75 up, so its underside is at the object's origin. A
    // vehicle is therefore placed at ground height, whereas a mover() cube is centred on its
    // origin.
    static eng::GameObject& vehicle(eng::Scene& s, const std::string& name, eng::Vec3 at) {
        eng::GameObject& o = s.createObject(name);
        o.transform().setPosition(at);
        auto& collider = o.addComponent<eng::BoxCollider>();
        collider.size = {2, 1.5f, 4};
        collider.center = {0, 0.75f, 0};
        // Driven through pedals of its own, always on screen.
        o.addComponent<VehicleController>().controls =
            &o.addComponent<kits::vehicle::DrivingControls>();
        return o;
    }

private:
    // Gives levels 0 to 8 the same kill objective, so that a test may start at whichever of them
    // it needs, 8 being the highest used here.
    static void objectives(eng::Scene& s) {
        eng::GameObject& holder = s.createObject("Objectives");
        auto& tracker = holder.addComponent<ObjectiveHandler>();
        Objective kill;
        kill.type = ObjectiveTypes::Kill;
        for (int i = 0; i < ReportsNeeded; ++i) {
            eng::GameObject& target = s.createObject("Target" + std::to_string(i), &holder);
            target.setActive(false);
            kill.AsociatedObjects.push_back({false, &target});
        }
        for (int level = 0; level <= 8; ++level) {
            // The objective is copied into each level, but the copies refer to the same five
            // target objects. That is enough because a test plays one level at a time.
            tracker.AllObjectives.push_back(Level{{kill}});
        }
    }
};

// --- Checkpoint -----------------------------------------------------------------

class CheckpointTest : public SiteSensorsTest {
protected:
    // The checkpoint at the site, the mission manager (only its level-end
    // operations are used; its dump-site mode switch finds no buttons here)
    // and the driven truck.
    void startDrive(int level, const std::string& visitor = "Truck") {
        // The truck is built for each visitor because the manager's `truck` and `currentplayer`
        // refer to it. Another visitor is added as a plain moving cube that carries nothing but
        // the name.
        startLevel(level, [visitor](eng::Scene& s) {
            eng::GameObject& point =
                box(s, "Checkpoint", AtSite + eng::Vec3(0, 1, 0), {4, 4, 4}, true);
            point.addComponent<Checkpoint>();
            eng::GameObject& managers = s.createObject("Managers");
            managers.tag = "ExcavatorManager";
            auto& m = managers.addComponent<ExcavatorManager>();
            m.setEnabled(false);
            // Named differently from "Excavator", since the name test brings in a visitor called
            // that and finds it by its path.
            m.Excavator = &s.createObject("ParkedExcavator");
            eng::GameObject& truck = vehicle(s, "Truck", Away);
            m.truck = &truck;
            m.currentplayer = &truck;
            eng::GameObject& cam = s.createObject("DrivoCmara");
            cam.addComponent<kits::vehicle::VehicleCamera>();
            cam.addComponent<kits::vehicle::ShowcaseCamera>().setEnabled(false);
            m.DrivoCmara = &cam;
            m.levelfourSuccessPosition = &s.createObject("DumpSite3").transform();
            // The two sites are far from the checkpoint and from each other, so the truck's
            // position alone tells which one was chosen.
            m.levelfourSuccessPosition->setPosition({300, 0, 0});
            m.levelEightSuccessPosition = &s.createObject("DumpSite7").transform();
            m.levelEightSuccessPosition->setPosition({700, 0, 0});
            if (visitor != "Truck") {
                // Set 10 to the side of the waiting truck, so the two do not overlap before the
                // visitor is moved.
                mover(s, visitor, Away + eng::Vec3(10, 1, 0));
            }
        });
        object("Truck").setActive(true); // the manager's awake parked it out of sight
    }
    VehicleController& truck() { return *object("Truck").getComponent<VehicleController>(); }
    Checkpoint& checkpoint() { return *object("Checkpoint").getComponent<Checkpoint>(); }
};

// Names are matched with their case: "wheel loader" counts and "Wheel Loader" does not. A name
// that is refused must leave the checkpoint active and produce no report, even after the delay has
// passed.
TEST_F(CheckpointTest, OnlyTheMachinesByTheirExactNamesReachIt) {
    struct Case {
        const char* name;
        bool reaches;
    };
    const Case cases[] = {
        {"Truck", true},  {"Excavator", true},     {"wheel loader", true},
        {"truck", false}, {"Wheel Loader", false}, {"Car_Body", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each name, because a checkpoint that was reached is inactive and has
        // already reported.
        startDrive(2, c.name);
        const std::string path = c.name;
        // The trigger reaches from y = -1 to y = 3. The truck stands on its origin and goes in at
        // 0; a cube of size 1 is centred on its origin and goes in at 1, clear of the ground.
        moveTo(path, AtSite + eng::Vec3(0, std::string(c.name) == "Truck" ? 0.0f : 1.0f, 0));
        EXPECT_EQ(active("Checkpoint"), !c.reaches);
        seconds(3.1);
        EXPECT_EQ(reports(), c.reaches ? 1 : 0);
        EXPECT_THAT(errors(), IsEmpty());
    }
}

// Follows one contact through its three moments: the machine is braked and the checkpoint
// disappears at once, the checkpoint re-arms after 2 s, and the report comes after 3 s.
// SuccessCondition stays false here, unlike on the dumping levels.
TEST_F(CheckpointTest, ADriveLevelFreezesTheMachineAtOnceAndReportsThreeSecondsLater) {
    startDrive(0);
    moveTo("Truck", AtSite);
    EXPECT_FALSE(active("Checkpoint"));
    EXPECT_FALSE(truck().canControl());
    EXPECT_FLOAT_EQ(truck().brakeInput, 20000.0f);
    EXPECT_FALSE(GlobalScripts::SuccessCondition);
    // moveTo() has already run three frames around the contact, so the waits are chosen to fall
    // just before and just after each moment instead of exactly on it.
    seconds(1.95);
    EXPECT_FALSE(checkpoint().armed());
    seconds(0.1);
    EXPECT_TRUE(checkpoint().armed()) << "re-armed 2 s after the contact";
    // The waits add up to 1.95 + 0.1 + 0.8 = 2.85 s, and moveTo()'s frames bring that to about 2.9
    // s, still short of the report.
    seconds(0.8); // 2.9 s
    EXPECT_EQ(reports(), 0);
    seconds(0.2);
    EXPECT_EQ(reports(), 1) << "the report arrives although the checkpoint is gone";
    // The truck is still at the site and the checkpoint is armed again. A second contact would
    // have reported after another 3 s, so 5 s is long enough to show that there was none.
    seconds(5.0);
    EXPECT_EQ(reports(), 1);
    EXPECT_THAT(errors(), IsEmpty());
}

// Levels 3 and 7 share one behaviour and differ in the site. Here the truck is held with a brake
// of 200, not the 20000 of a drive level, and SuccessCondition is set at the contact.
TEST_F(CheckpointTest, TheDumpingLevelsPutTheTruckAtTheDumpSiteAndHoldIt) {
    struct Case {
        int level;
        eng::Vec3 site;
    };
    for (const Case& c : {Case{3, {300, 0, 0}}, Case{7, {700, 0, 0}}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        startDrive(c.level);
        moveTo("Truck", AtSite);
        EXPECT_TRUE(GlobalScripts::SuccessCondition);
        // The jump happens during moveTo()'s frames and physics may run on after it, so the
        // distance to the site is compared with a small tolerance.
        EXPECT_NEAR(glm::length(object("Truck").transform().position() - c.site), 0.0f, 0.05f);
        EXPECT_FLOAT_EQ(truck().brakeInput, 200.0f);
        EXPECT_FALSE(active("Checkpoint"));
        seconds(3.1);
        EXPECT_EQ(reports(), 1);
    }
}

// --- the fill-angle sensor and the log-only sensors ---------------------------------

TEST_F(SiteSensorsTest, TheFillSensorFollowsTheBucketOnly) {
    // The sensor goes by the tag "Bucket". The untagged stone enters first, while the flag is
    // false, and stays inside while the bucket comes and goes, so a sensor that accepted other
    // bodies would show it.
    startLevel(2, [](eng::Scene& s) {
        box(s, "FillSensor", AtSite, {2, 2, 2}, true).addComponent<settrigger>();
        mover(s, "Bucket", Away, "Bucket");
        mover(s, "Stone", Away + eng::Vec3(5, 0, 0));
    });
    GlobalScripts::RequiredAngleFill = false;
    moveTo("Stone", AtSite);
    EXPECT_FALSE(GlobalScripts::RequiredAngleFill);
    moveTo("Bucket", AtSite);
    EXPECT_TRUE(GlobalScripts::RequiredAngleFill);
    EXPECT_THAT(lines(), Contains("Enter Filling angle"));

    // Whoever set it, the bucket leaving clears it.
    GlobalScripts::RequiredAngleFill = false;
    frames(2);
    // Set by hand while the bucket is already inside, so the false after the next move has to come
    // from the bucket's exit.
    GlobalScripts::RequiredAngleFill = true;
    moveTo("Bucket", Away);
    EXPECT_FALSE(GlobalScripts::RequiredAngleFill);
    EXPECT_THAT(lines(), Contains("Exit Filling angle"));
    moveTo("Stone", Away);
    EXPECT_FALSE(GlobalScripts::RequiredAngleFill);
}

// The three sensors stand 20 apart and are 2 wide, so a body in one cannot touch the next.
// ElementsAre compares the whole log, so an extra line fails the test as much as a missing one.
TEST_F(SiteSensorsTest, TheLogOnlySensorsWriteTheirLinesAndTheSafeZoneRemovesAsteroids) {
    startLevel(2, [](eng::Scene& s) {
        box(s, "EmptySensor", AtSite, {2, 2, 2}, true).addComponent<settrigger1>();
        box(s, "Out", AtSite + eng::Vec3(20, 0, 0), {2, 2, 2}, true).addComponent<successout>();
        box(s, "Safe", AtSite + eng::Vec3(40, 0, 0), {2, 2, 2}, true).addComponent<safezone>();
        mover(s, "Bucket", Away, "Bucket");
        mover(s, "Ground Piece", Away + eng::Vec3(5, 0, 0), "Terrain");
        mover(s, "Hero", Away + eng::Vec3(10, 0, 0), "Player");
        mover(s, "Rock", Away + eng::Vec3(15, 0, 0), "Asteroid");
        mover(s, "Crate", Away + eng::Vec3(20, 0, 0));
    });
    moveTo("Bucket", AtSite);
    moveTo("Ground Piece", AtSite);
    moveTo("Ground Piece", Away);
    // Three moves, two lines: the bucket entering, then the terrain piece entering and leaving,
    // must together write one enter line and one exit line.
    EXPECT_THAT(lines(), ElementsAre("Enter Empty angle",
                                     "Exit Empty anglesssssssssssssssssssssssssssssssss"));

    // Emptying the log lets the next list start from nothing; otherwise the lines of the previous
    // sensor would have to be repeated in it.
    eng::Debug::sink().clear();
    moveTo("Hero", AtSite + eng::Vec3(20, 0, 0));
    moveTo("Crate", AtSite + eng::Vec3(20, 0, 0));
    // The hero, tagged "Player", has its name written twice, and the untagged crate once.
    EXPECT_THAT(lines(), ElementsAre("Hero", "Hero", "Crate"));

    eng::Debug::sink().clear();
    moveTo("Crate", AtSite + eng::Vec3(40, 0, 0));
    moveTo("Rock", AtSite + eng::Vec3(40, 0, 0));
    // The crate comes straight from the previous sensor, and leaving that one adds no line. The
    // rock, tagged "Asteroid", is named three times and then removed from the scene.
    EXPECT_THAT(lines(), ElementsAre("Crate", "Rock", "Rock", "Rock"));
    // Asked through findByPath(), which answers null for an object that is gone, the very result
    // expected here.
    EXPECT_EQ(scene().findByPath("Rock"), nullptr);
    EXPECT_NE(scene().findByPath("Crate"), nullptr);
    EXPECT_THAT(errors(), IsEmpty());
}

// --- the pushed snow box ----------------------------------------------------------------

class SnowBoxTest : public SiteSensorsTest {
protected:
    // The box hangs 3 ahead of the loader's origin, 1 beyond the front of its collider. BackMesh
    // starts inactive, so finding it active later is a sign that the box was let go.
    void startPushing() {
        startLevel(8, [](eng::Scene& s) {
            eng::GameObject& loader = vehicle(s, "wheel loader", {0, 0, 0});
            eng::GameObject& box = s.createObject("SnowBox", &loader);
            box.transform().setLocalPosition({0, 1, 3});
            auto& holder = box.addComponent<parentTrigger>();
            holder.WheelLoader = &loader;
            holder.backmesh = &s.createObject("BackMesh");
            holder.backmesh->setActive(false);
        });
    }
    parentTrigger& holder() { return *box().getComponent<parentTrigger>(); }
    // Letting go changes the box's path from "wheel loader/SnowBox" to "SnowBox". Both are tried,
    // so holder() and the tests find it before and after.
    eng::GameObject& box() {
        eng::GameObject* attached = scene().findByPath("wheel loader/SnowBox");
        return attached != nullptr ? *attached : object("SnowBox");
    }
    // The speed is set by its limit: with the throttle held, the loader settles at `maxspeed`,
    // which is how a test picks a speed just under or on the threshold.
    void drive(float throttle, float maxspeed) {
        object("wheel loader").getComponent<VehicleController>()->maxspeed = maxspeed;
        engine().input().setAxis(VehicleController::throttleAxis, throttle);
    }
};

TEST_F(SnowBoxTest, TheLoaderReversingAtOneOrMoreLetsTheBoxGoOnce) {
    struct Case {
        float throttle;
        float maxspeed;
        bool letGo;
    };
    // Reversing at 0.9 is just too slow and at 1.0 just fast enough. Going forward at 5 shows that
    // speed without the backward direction is not enough.
    const Case cases[] = {{-1.0f, 0.9f, false}, {-1.0f, 1.0f, true}, {1.0f, 5.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("throttle " + std::to_string(c.throttle) + ", max " +
                     std::to_string(c.maxspeed));
        // The box is let go once and stays detached, so each case needs a new scene.
        startPushing();
        EXPECT_TRUE(holder().controable);
        drive(c.throttle, c.maxspeed);
        seconds(1.0);
        EXPECT_EQ(holder().nullparent, c.letGo);
        EXPECT_EQ(active("BackMesh"), c.letGo);
        EXPECT_EQ(box().transform().parent() == nullptr, c.letGo);
        EXPECT_EQ(holder().direction, c.throttle < 0 ? -1 : 1);
        if (c.letGo) {
            // Let go where it stood: the loader backs away from it.
            const eng::Vec3 leftAt = box().transform().position();
            // The loader goes on reversing for another second. A box still attached would move
            // with it, so its position is compared exactly.
            seconds(1.0);
            EXPECT_EQ(box().transform().position(), leftAt);
            EXPECT_EQ(holder().speed, 1) << "no longer read once let go";
        }
        EXPECT_THAT(errors(), IsEmpty());
    }
}

// Reversing at up to 3 would let the box go if `controable` were true, as the case at 1.0 above
// shows. The flag is cleared after a frame has run, so that start-up code cannot set it again.
TEST_F(SnowBoxTest, ALoaderNotUnderControlAtStartNeverLetsItGo) {
    startPushing();
    engine().frame();
    holder().controable = false;
    drive(-1.0f, 3.0f);
    seconds(1.0);
    EXPECT_FALSE(holder().nullparent);
    // Still 0 although the loader is moving: without control the speed is not even read.
    EXPECT_EQ(holder().speed, 0);
}

// --- check ------------------------------------------------------------------------------------

// While `manage` is set the frame hook runs up() (its log line included)
// every frame; down() puts the object back at the start, from where it
// travels up again.
TEST_F(SiteSensorsTest, CheckTravelsUpEveryFrameWhileManagedAndDownPutsItBackAtTheStart) {
    // Low stays at the origin without rotation, and High is 10 up and turned 90 degrees about y,
    // so both the height and the angle show how far the lift has come.
    startLevel(2, [](eng::Scene& s) {
        eng::GameObject& lift = s.createObject("Lift");
        auto& c = lift.addComponent<check>();
        c.startpos = &s.createObject("Low").transform();
        c.endpos = &s.createObject("High").transform();
        c.endpos->setPosition({0, 10, 0});
        c.endpos->setRotation(eng::math::fromEuler({0, 90, 0}));
    });
    auto& lift = *object("Lift").getComponent<check>();
    const auto height = [this] {
        return object("Lift").transform().position().y;
    };
    frames(5);
    EXPECT_EQ(height(), 0.0f) << "not before up()";
    EXPECT_THAT(lines(), IsEmpty());

    // up() moves the lift one step by itself and sets `manage`; the height is read before a frame
    // has run, so the frame hook has no part in this first step.
    lift.up();
    EXPECT_TRUE(lift.manage);
    const float first = height();
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 10.0f) << "a step of the way, not the whole";
    frames(3);
    EXPECT_GT(height(), first) << "the frame hook carries it on";
    // One line from the direct call and one from each of the three frames make four.
    EXPECT_THAT(lines(), ElementsAre("Up", "Up", "Up", "Up"));
    seconds(3.0);
    EXPECT_NEAR(height(), 10.0f, 1e-3f);
    EXPECT_NEAR(object("Lift").transform().eulerAngles().y, 90.0f, 1e-2f);

    // down() puts the lift at the start pose at once but leaves `manage` set, which is why the
    // next frame already lifts it again.
    lift.down();
    EXPECT_EQ(height(), 0.0f);
    EXPECT_TRUE(lift.manage);
    frames(1);
    EXPECT_GT(height(), 0.0f) << "still managed: on its way up again";
    seconds(3.0);
    EXPECT_NEAR(height(), 10.0f, 1e-3f);
    EXPECT_THAT(lines(), Contains("down"));

    // Not managed, nothing moves it and nothing is logged.
    lift.manage = false;
    lift.down();
    // Counted after down(), which writes a line of its own, so the comparison covers the idle
    // frames alone.
    const std::size_t logged = lines().size();
    frames(10);
    EXPECT_EQ(height(), 0.0f);
    EXPECT_EQ(lines().size(), logged);
}

// Without both poses it says so once, and still logs its calls.
TEST_F(SiteSensorsTest, CheckWithoutItsPosesSaysSoOnce) {
    // `manage` is set in the scene, so the frame hook calls up() in each frame with neither pose
    // given. Several frames run, yet a single error is expected, while the "Up" lines keep coming.
    startLevel(2,
               [](eng::Scene& s) { s.createObject("Lift").addComponent<check>().manage = true; });
    frames(5);
    EXPECT_EQ(object("Lift").transform().position(), eng::Vec3(0.0f));
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_THAT(lines(), Contains("Up"));
}

} // namespace
