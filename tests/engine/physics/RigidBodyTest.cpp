// Rigid bodies through the engine loop: gravity and resting contact, forces
// by mode, the kinematic toggle, moves, the step count per frame and a run
// that repeats bit for bit.
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/engine/support/Near.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace engine_tests {
namespace {

using eng::ForceMode;
using eng::Vec3;

// The fixture loads no scene in SetUp, so each test loads its own, mostly through floorAndBox,
// before it calls body().
class RigidBodies : public PhysicsTest {
protected:
    // A floor whose top is at y = 0, and a unit box above it.
    void floorAndBox(float height, bool kinematic = false, bool gravity = true) {
        // A unit box resting on the floor has its centre at y = 0.5. Both objects carry a contact
        // probe, whose journal entries begin with "floor" or "box".
        loadStepping([=](eng::Scene& s) {
            contactProbe(boxAt(s, "Floor", {0, -0.5f, 0}, {10, 1, 10}), "floor");
            eng::GameObject& box = boxAt(s, "Box", {0, height, 0});
            bodyOn(box, kinematic, gravity);
            contactProbe(box, "box");
        });
    }
    // The result is dereferenced unchecked, so the path must name an object that has a RigidBody.
    eng::RigidBody& body(const std::string& path) {
        return *object(path).getComponent<eng::RigidBody>();
    }
};

TEST_F(RigidBodies, ADynamicBodyFallsOntoAStaticBoxAndRestsThere) {
    floorAndBox(3.0f);
    // Ten steps of 0.02 s are 0.2 s of falling, enough to see movement but far too short to cover
    // the 2.5 units down to rest.
    frames(10);
    EXPECT_LT(object("Box").transform().position().y, 3.0f - 0.1f) << "it falls";
    EXPECT_LT(body("Box").velocity().y, -1.0f);
    frames(140);
    expectNear(object("Box").transform().position(), {0, 0.5f, 0}, 0.03f);
    expectNear(body("Box").velocity(), {0, 0, 0}, 0.05f);
    // Exactly one enter on each side, with no exit, shows that the contact holds through the steps
    // at rest instead of being made anew.
    EXPECT_EQ(Journal::count("box.onCollisionEnter Floor"), 1u);
    EXPECT_EQ(Journal::count("floor.onCollisionEnter Box"), 1u);
    EXPECT_EQ(Journal::count("box.onCollisionExit Floor"), 0u) << "resting, it stays in touch";
}

TEST_F(RigidBodies, GravityFollowsTheBodyAndTheWorldSetting) {
    floorAndBox(50.0f, false, false);
    frames(10);
    // The comparison is exact because without gravity nothing acts on the box, so its height must
    // not drift at all.
    EXPECT_EQ(object("Box").transform().position().y, 50.0f);
    body("Box").useGravity = true;
    eng::Physics::setGravity({0, 0, -10});
    frames(5);
    // Five steps of 0.02 s at -10 give -1 along z. The y velocity stays near zero because the new
    // world gravity replaces the default one and is not added to it.
    EXPECT_NEAR(body("Box").velocity().z, -10 * 5 * 0.02f, 1e-4f);
    EXPECT_NEAR(body("Box").velocity().y, 0.0f, 1e-6f);
}

TEST_F(RigidBodies, ForcesAddUpByModeAndApplyAtTheNextStep) {
    const struct {
        ForceMode mode;
        Vec3 velocity; // after one 0.02 s step of (10, 0, 0) on a 2 kg body
    } cases[] = {
        {ForceMode::Force, {0.1f, 0, 0}},
        {ForceMode::Acceleration, {0.2f, 0, 0}},
        {ForceMode::Impulse, {5, 0, 0}},
        {ForceMode::VelocityChange, {10, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // SetUp and TearDown are called by hand around each case, so that no velocity or mass
        // carries over from the mode before it.
        SetUp();
        floorAndBox(50.0f, false, false);
        eng::RigidBody& b = body("Box");
        b.mass = 2.0f;
        b.addForce({10, 0, 0}, c.mode);
        EXPECT_EQ(b.velocity(), Vec3(0)) << "nothing moves before the step";
        frames(1);
        expectNear(b.velocity(), c.velocity, 1e-4f);
        // A force left in place after its step would be added again here, for example 0.2 instead
        // of 0.1 for Force.
        frames(1);
        expectNear(b.velocity(), c.velocity, 1e-4f); // applied once
        TearDown();
    }
}

TEST_F(RigidBodies, RelativeForcesAndTorquesTurnWithTheBody) {
    floorAndBox(50.0f, false, false);
    eng::RigidBody& b = body("Box");
    object("Box").transform().setEulerAngles({0, 90, 0});
    b.addRelativeForce({0, 0, 3}, ForceMode::VelocityChange); // its forward is world +x
    b.addTorque({0, 2, 0}, ForceMode::VelocityChange);
    frames(1);
    expectNear(b.velocity(), {3, 0, 0}, 1e-4f);
    expectNear(b.angularVelocity(), {0, 2, 0}, 1e-4f);
    frames(1);
    // Two steps at 2 radians a second turn the box by 0.08 radians, about 4.6 degrees, on top of
    // the 90 it started with.
    EXPECT_NEAR(object("Box").transform().eulerAngles().y, 90 + glm::degrees(2 * 0.04f), 0.5f);
}

TEST_F(RigidBodies, SetVelocityIsTakenAtTheNextStep) {
    floorAndBox(50.0f, false, false);
    body("Box").setVelocity({0, 0, 5});
    frames(10);
    // All ten steps move the box, the first one included: 5 x 0.2 s = 1 unit.
    EXPECT_NEAR(object("Box").transform().position().z, 5 * 10 * 0.02f, 1e-4f);
}

TEST_F(RigidBodies, TheKinematicFlagCanBeToggledAtRunTime) {
    floorAndBox(5.0f, true);
    frames(20);
    EXPECT_EQ(object("Box").transform().position().y, 5.0f) << "kinematic: held";
    body("Box").isKinematic = false;
    frames(20);
    const float fallen = object("Box").transform().position().y;
    EXPECT_LT(fallen, 4.5f) << "dynamic: falls";
    body("Box").isKinematic = true;
    frames(20);
    // This is an exact comparison: going back to kinematic must drop the falling speed at once,
    // with no last bit of movement.
    EXPECT_EQ(object("Box").transform().position().y, fallen) << "kinematic again: stops";
}

// A ragdoll's bones: held kinematic while animated, let go and pushed in the
// same frame when the creature dies.
TEST_F(RigidBodies, ABoneLetGoTakesTheImpulseGivenInTheSameFrame) {
    floorAndBox(5.0f, true);
    frames(2);
    eng::RigidBody& bone = body("Box");
    // This impulse has to be discarded, not kept for later. If it were still waiting when the bone
    // is let go, the speed checked below would be (4 + 4) / 2 = 4 instead of 2.
    bone.addForce({4, 0, 0}, ForceMode::Impulse);
    frames(1);
    EXPECT_EQ(object("Box").transform().position(), Vec3(0, 5, 0))
        << "a kinematic body takes no impulse";
    bone.isKinematic = false;
    bone.mass = 2.0f;
    bone.addForce({4, 0, 0}, ForceMode::Impulse);
    frames(1);
    EXPECT_NEAR(bone.velocity().x, 2.0f, 1e-4f);
    EXPECT_GT(object("Box").transform().position().x, 0.0f);
}

TEST_F(RigidBodies, AnIgnoredSolidPairPassesThroughUntilUndone) {
    // The box starts 0.1 above its resting height, so the pair is set to be ignored before the two
    // have touched.
    floorAndBox(0.6f);
    auto& floor = *object("Floor").getComponent<eng::Collider>();
    auto& box = *object("Box").getComponent<eng::Collider>();
    eng::Physics::ignoreCollision(box, floor);
    frames(30);
    EXPECT_LT(object("Box").transform().position().y, -1.0f) << "through the floor";
    EXPECT_EQ(Journal::count("box.onCollisionEnter Floor"), 0u);

    // The box is lifted back above the floor and stopped before the pair becomes solid again; by
    // now it is well below the floor and still falling.
    object("Box").transform().setPosition({0, 0.6f, 0});
    body("Box").setVelocity(Vec3(0));
    eng::Physics::ignoreCollision(box, floor, false);
    frames(30);
    EXPECT_NEAR(object("Box").transform().position().y, 0.5f, 0.05f) << "resting on it again";
    // The journal has run since the start of the test, so this one entry is the landing after the
    // undo.
    EXPECT_EQ(Journal::count("box.onCollisionEnter Floor"), 1u);
}

TEST_F(RigidBodies, KinematicMovesPushDynamicBodiesAndReportTheirVelocity) {
    loadStepping([](eng::Scene& s) {
        eng::GameObject& pusher = boxAt(s, "Pusher", {-2, 0.5f, 0});
        bodyOn(pusher, true);
        eng::GameObject& crate = boxAt(s, "Crate", {0, 0.5f, 0});
        bodyOn(crate, false, false);
    });
    // The pusher's front face starts at -1.5 and the crate's near face is at -0.5, so the first 20
    // moves of 0.05 close the gap and the rest push.
    for (int i = 0; i < 40; ++i) {
        eng::RigidBody& pusher = body("Pusher");
        pusher.movePosition(object("Pusher").transform().position() + Vec3(0.05f, 0, 0));
        // The transform still shows the place after i steps, because movePosition only sets a
        // target for the next step.
        EXPECT_NEAR(object("Pusher").transform().position().x, -2 + 0.05f * i, 1e-4f)
            << "it moves at the step";
        frames(1);
    }
    // The reported velocity comes from the move: 0.05 units in a 0.02 s step is 2.5 a second.
    expectNear(body("Pusher").velocity(), {2.5f, 0, 0}, 1e-3f);
    EXPECT_GT(object("Crate").transform().position().x, 0.2f) << "pushed along";
}

TEST_F(RigidBodies, MovingADynamicBodysTransformPlacesIt) {
    floorAndBox(5.0f);
    frames(5);
    object("Box").transform().setPosition({3, 8, 0});
    frames(1);
    EXPECT_NEAR(object("Box").transform().position().x, 3.0f, 1e-5f);
    // One step runs after the placement, and the box may keep its falling speed, so y is allowed a
    // little under 8.
    EXPECT_GT(object("Box").transform().position().y, 7.9f);
}

TEST_F(RigidBodies, BadMassIsReportedAndReplaced) {
    floorAndBox(50.0f, false, false);
    body("Box").mass = -3.0f;
    body("Box").addForce({1, 0, 0}, ForceMode::Impulse);
    frames(3);
    // An impulse of 1 gives a speed of 1, so the mass used in place of -3 is 1.
    expectNear(body("Box").velocity(), {1, 0, 0}, 1e-4f);
    ASSERT_EQ(errors().size(), 1u) << "once, not every step";
    EXPECT_THAT(errors()[0], testing::HasSubstr("RigidBody on 'Box': mass must be a positive"));
    // The force that is not a number is reported by the call itself; no frame runs before the
    // count is checked.
    body("Box").addForce({NAN, 0, 0});
    EXPECT_EQ(errors().size(), 2u);
}

TEST_F(RigidBodies, NoStepAtTimeScaleZeroAndAtMostEightAFrame) {
    floorAndBox(50.0f);
    eng::PhysicsWorld& world = engine().physics();
    const std::uint64_t before = world.stepCount();
    const float y = object("Box").transform().position().y;
    eng::Time::setTimeScale(0.0f);
    frames(10);
    EXPECT_EQ(world.stepCount(), before);
    EXPECT_EQ(object("Box").transform().position().y, y);

    eng::Time::setTimeScale(1.0f);
    eng::Time::setFixedDeltaTime(0.001f); // twenty steps' worth a frame
    frames(3);
    // Three frames of at most eight steps make 24. The count is taken from before the ten stopped
    // frames, which add nothing.
    EXPECT_EQ(world.stepCount(), before + 24);
}

// One run of a small pile: bodies dropped onto a floor, spun and pushed.
std::vector<float> pileRun() {
    eng::SceneRegistry scenes;
    scenes.add("Pile", [](eng::Scene& s) {
        boxAt(s, "Floor", {0, -0.5f, 0}, {20, 1, 20});
        for (int i = 0; i < 12; ++i) {
            // The boxes rise in steps of 1.1, so unit boxes start 0.1 apart, while the x offset
            // cycles through three values. Box 5, for example, starts at (0.6, 6.5, 0.5).
            eng::GameObject& o =
                boxAt(s, "Box" + std::to_string(i),
                      {0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * i, 0.1f * i});
            auto& b = bodyOn(o, false);
            b.addTorque({0.5f * i, 0.2f, -0.1f * i}, ForceMode::Impulse);
            b.addForce({0.2f, 0, 0.1f * i}, ForceMode::VelocityChange);
        }
        eng::GameObject& ball = sphereAt(s, "Ball", {-3, 0.5f, 0});
        bodyOn(ball, true);
    });
    eng::EngineSettings settings;
    eng::Engine engine(std::move(scenes), settings);
    engine.loadScene(0);
    std::vector<float> poses;
    for (int frame = 0; frame < 240; ++frame) {
        if (eng::GameObject* ball = eng::GameObject::find("Ball")) {
            // The kinematic ball is moved through its transform by 0.02 a frame, so 240 frames
            // take it from x = -3 to 1.8, through the place where the boxes come down.
            ball->transform().translate({0.02f, 0, 0});
        }
        engine.frame();
    }
    for (eng::GameObject* o : engine.activeScene()->objectsInOrder()) {
        const Vec3 p = o->transform().position();
        const eng::Quat q = o->transform().rotation();
        poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return poses;
}

TEST_F(RigidBodies, ARunRepeatsBitForBit) {
    const std::vector<float> first = pileRun();
    const std::vector<float> second = pileRun();
    ASSERT_EQ(first.size(), second.size());
    // The bytes are compared, not the values within a tolerance, so a difference in the last bit
    // of one float fails the test.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // Index 7 + 1 is the y of the second object, Box0, which starts at 1.0. Without this check,
    // two runs in which nothing moved would match as well.
    EXPECT_NE(first[7 + 1], 1.0f) << "the first box moved";
}

} // namespace
} // namespace engine_tests

namespace engine_tests {
namespace {

class Explosions : public PhysicsTest {
protected:
    // Gravity is off, so the velocity after a step comes from the explosion alone. The reference
    // belongs to the scene loaded here and must not be used after the next load.
    eng::RigidBody& floating(Vec3 position) {
        loadStepping([=](eng::Scene& s) { bodyOn(boxAt(s, "Piece", position), false, false); });
        return *object("Piece").getComponent<eng::RigidBody>();
    }
};

// The push is the force times (1 - distance / radius), pointing away from the centre. At 2.5 of 10
// it is 100 x 0.75 = 75; on the slant the distance is 5, so 50 is split along (0.6, 0.8) into 30
// and 40. At the centre there is no direction to take, so the full push goes up.
TEST_F(Explosions, PushAwayFromTheCentreFallingOffToNothingAtTheRadius) {
    const Vec3 centre(1, 2, 3);
    const struct {
        const char* name;
        Vec3 offset; // of the body from the centre
        Vec3 velocity;
    } cases[] = {
        {"half way out", {5, 0, 0}, {50, 0, 0}},
        {"a quarter out, behind", {0, 0, -2.5f}, {0, 0, -75}},
        {"on a slant", {3, 4, 0}, {30, 40, 0}},
        {"at the centre: straight up", {0, 0, 0}, {0, 100, 0}},
        {"at the radius", {0, -10, 0}, {0, 0, 0}},
        {"beyond it", {20, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        eng::RigidBody& body = floating(centre + c.offset);
        body.addExplosionForce(100.0f, centre, 10.0f, ForceMode::VelocityChange);
        frames(1);
        expectNear(body.velocity(), c.velocity, 1e-3f);
        TearDown();
    }
}

TEST_F(Explosions, AsAForceItActsOverTheStepByTheMass) {
    eng::RigidBody& body = floating({0, 0, 0});
    body.mass = 2.0f;
    // The default mode is a force: the distance of 5 leaves 100 x (1 - 5 / 100) = 95, and a 2 kg
    // body gains 95 / 2 x 0.02 = 0.95.
    body.addExplosionForce(100.0f, {-5, 0, 0}, 100.0f); // 95 N along +x
    frames(1);
    expectNear(body.velocity(), {95.0f / 2.0f * 0.02f, 0, 0}, 1e-4f);
}

TEST_F(Explosions, BadValuesAreRefusedAndChangeNothing) {
    const float nan = std::nanf("");
    eng::RigidBody& body = floating({1, 0, 0});
    body.addExplosionForce(100.0f, {0, 0, 0}, 0.0f);
    body.addExplosionForce(100.0f, {0, 0, 0}, -3.0f);
    body.addExplosionForce(nan, {0, 0, 0}, 10.0f);
    body.addExplosionForce(100.0f, {nan, 0, 0}, 10.0f);
    body.addExplosionForce(100.0f, {0, 0, 0}, nan);
    frames(1);
    EXPECT_EQ(body.velocity(), Vec3(0));
    const std::vector<std::string> reported = errors();
    // Every refused call reports, even when the same fault comes twice, unlike the bad mass, which
    // is reported once over several steps.
    ASSERT_EQ(reported.size(), 5u);
    for (const std::string& e : reported) {
        EXPECT_THAT(e, testing::HasSubstr("RigidBody.addExplosionForce on 'Piece'"));
    }
}

} // namespace
} // namespace engine_tests
