// Contact hooks through the engine loop: collisions and triggers, both sides,
// scene order, leaving while touching, and what a scene load drops.
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/engine/support/Near.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine_tests {
namespace {

using eng::Vec3;
using testing::ElementsAre;
using testing::IsEmpty;

// Drives moving objects into walls and trigger zones one physics step at a time and checks which
// contact hooks each side hears, how often and in what order. Scenes are built in callbacks given
// to loadStepping, probes write each hook to the shared Journal as "label.hook Other", and the
// tests compare those lines after a known number of frames. Because the Journal gathers everything
// since it was last emptied, a test clears it just before the action it wants to judge. Positions
// are picked so that the step on which a contact starts or ends can be worked out by hand.
class ContactHooks : public PhysicsTest {};

TEST_F(ContactHooks, KinematicBodyMovedIntoAWallByItsTransformCollidesOnBothSides) {
    eng::RigidBody* mover = nullptr;
    loadStepping([&](eng::Scene& s) {
        contactProbe(boxAt(s, "Wall", {5, 0, 0}, {1, 4, 4}), "wall");
        eng::GameObject& m = boxAt(s, "Mover", {0, 0, 0});
        mover = &bodyOn(m, true);
        contactProbe(m, "mover");
    });
    slide("Mover", 0.5f, 7); // reaches x = 3.5: a gap of 0.5
    EXPECT_THAT(Journal::lines(), IsEmpty());
    // The wall's near face is at 5 - 0.5 = 4.5 and the mover's front face is now at 4 + 0.5 = 4.5.
    // The next step, to x = 4.25, overlaps by 0.25. One of the two steps gives the Enter and the
    // other the Stay, so meeting faces already count as a collision.
    slide("Mover", 0.5f, 1); // x = 4: faces meet
    slide("Mover", 0.25f, 1);
    EXPECT_EQ(Journal::count("mover.onCollisionEnter Wall"), 1u);
    EXPECT_EQ(Journal::count("wall.onCollisionEnter Mover"), 1u);
    EXPECT_EQ(Journal::count("wall.onCollisionStay Mover"), 1u);

    const ContactProbe& wall = *object("Wall").getComponent<ContactProbe>();
    // Each side's record describes the other side: the wall is told of the mover's body, while the
    // mover is told of a wall that has no body and so gets null further down.
    EXPECT_EQ(wall.last.rigidbody(), mover);
    EXPECT_EQ(&wall.last.gameObject(), &object("Mover"));
    EXPECT_FALSE(wall.last.contactPoints.empty());
    // The mover's speed comes from how far its transform moved in the last step: 0.25 m in 0.02 s
    // is 12.5 m/s. The earlier step of 0.5 would give 25, so this also shows that the record is
    // refreshed on Stay.
    EXPECT_NEAR(wall.last.relativeVelocity.x, 0.25f / 0.02f, 1e-2f) << "the mover's speed";
    EXPECT_EQ(object("Mover").getComponent<ContactProbe>()->last.rigidbody(), nullptr);

    Journal::clear();
    // From 4.25 the mover goes to 1.25 and then -1.75. It is clear of the wall after the first
    // step, so the second one shows that the exit is not sent again.
    slide("Mover", -3.0f, 2);
    EXPECT_EQ(Journal::count("mover.onCollisionExit Wall"), 1u);
    EXPECT_EQ(Journal::count("wall.onCollisionExit Mover"), 1u);
}

// A kinematic sphere moved through a static trigger box, 0.5 a step.
class TriggerPass : public PhysicsTest {
protected:
    // The zone reaches from x = -1 to 1. Starting at -5.25 with steps of 0.5 keeps the sphere's
    // edge a quarter metre off the zone's faces when it enters and leaves, so no expected count
    // hangs on a contact that only just touches.
    void SetUp() override {
        PhysicsTest::SetUp();
        loadStepping([](eng::Scene& s) {
            contactProbe(boxAt(s, "Zone", {0, 0, 0}, {2, 2, 2}, true), "zone");
            eng::GameObject& v = sphereAt(s, "Visitor", {-5.25f, 0, 0});
            bodyOn(v, true);
            contactProbe(v, "visitor");
        });
    }
    // Into the zone: x = -1.25, the first step inside.
    void enter() { slide("Visitor", 0.5f, 8); }
};

TEST_F(TriggerPass, EntersOnceStaysEachStepAndExitsOnceOnBothSides) {
    // The sphere overlaps at x = -1.25, -0.75, -0.25, 0.25, 0.75 and 1.25: one Enter and five
    // Stays. At 1.75 its near edge is past the zone's face at 1, which gives the Exit.
    slide("Visitor", 0.5f, 14); // through to x = 1.75
    const std::vector<std::string> zone = Journal::hooksOf("zone");
    EXPECT_THAT(zone, ElementsAre("onTriggerEnter Visitor", "onTriggerStay Visitor",
                                  "onTriggerStay Visitor", "onTriggerStay Visitor",
                                  "onTriggerStay Visitor", "onTriggerStay Visitor",
                                  "onTriggerExit Visitor"));
    EXPECT_THAT(Journal::hooksOf("visitor"),
                ElementsAre("onTriggerEnter Zone", "onTriggerStay Zone", "onTriggerStay Zone",
                            "onTriggerStay Zone", "onTriggerStay Zone", "onTriggerStay Zone",
                            "onTriggerExit Zone"));
}

TEST_F(TriggerPass, StayComesOncePerStepWhateverTheFrameRate) {
    enter();
    Journal::clear();
    // A frame lasts 0.02 s here, so a step of 0.005 s fits four times, and two frames give 2 * 4 =
    // 8 Stays. A hook sent once a frame would give 2.
    eng::Time::setFixedDeltaTime(0.005f); // four steps a frame now
    frames(2);
    EXPECT_EQ(Journal::count("zone.onTriggerStay Visitor"), 8u);
}

// Four ways for a touching collider to go away without moving. The other side hears one exit in
// each case; the visitor's own probe hears its exit only where its object stays alive and active,
// which is the case when just the collider is disabled or destroyed.
TEST_F(TriggerPass, AColliderLeavingInsideSendsTheExit) {
    const struct {
        const char* how;
        std::function<void(eng::GameObject&)> leave;
        std::vector<std::string> zoneAfter;
        std::vector<std::string> visitorAfter;
    } cases[] = {
        {"deactivated",
         [](eng::GameObject& v) { v.setActive(false); },
         {"onTriggerExit Visitor"},
         {}},
        {"collider disabled",
         [](eng::GameObject& v) { v.getComponent<eng::Collider>()->setEnabled(false); },
         {"onTriggerExit Visitor"},
         {"onTriggerExit Zone"}},
        // Destroyed ones take part till the end of the frame, then send their exits.
        {"destroyed",
         [](eng::GameObject& v) { eng::destroy(v); },
         {"onTriggerStay Visitor", "onTriggerExit Visitor"},
         {}},
        {"collider destroyed",
         [](eng::GameObject& v) { eng::destroy(*v.getComponent<eng::Collider>()); },
         {"onTriggerStay Visitor", "onTriggerExit Visitor"},
         {"onTriggerStay Zone", "onTriggerExit Zone"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case needs a fresh engine, so the fixture is set up and torn down by hand inside
        // the loop. The test framework also calls both around the whole test, so they must bear
        // being run repeatedly.
        SetUp();
        enter();
        Journal::clear();
        c.leave(object("Visitor"));
        frames(1);
        EXPECT_EQ(Journal::hooksOf("zone"), c.zoneAfter);
        EXPECT_EQ(Journal::hooksOf("visitor"), c.visitorAfter);
        Journal::clear();
        frames(2);
        EXPECT_THAT(Journal::lines(), IsEmpty()) << "the exit comes once";
        // A silent journal alone could hide a pair that is still recorded but no longer reported,
        // so the world's own count is checked too.
        EXPECT_EQ(engine().physics().touchingPairs(), 0u);
        TearDown();
    }
}

TEST_F(TriggerPass, DestroyedColliderSendsItsExitBeforeItGoes) {
    enter();
    Journal::clear();
    // This runs after the probe has noted the hook in the usual way, so each hook the zone hears
    // leaves two lines: the normal one and one stamped with the frame number.
    object("Zone").getComponent<ContactProbe>()->then = [](ContactProbe&, std::string_view hook) {
        // The collider still exists and can be read while its exit is sent.
        Journal::note(std::string("frame ") + std::to_string(eng::Time::frameCount()) + " " +
                      std::string(hook));
    };
    const std::uint64_t destroyedIn = eng::Time::frameCount() + 1;
    // Posting lets the engine run the destroy within the coming frame instead of between frames.
    // The exit must carry that same frame's number, so it may not slip into the frame after.
    engine().post([this] { eng::destroy(object("Visitor")); });
    frames(1);
    EXPECT_EQ(Journal::count("frame " + std::to_string(destroyedIn) + " onTriggerExit"), 1u);
}

TEST_F(TriggerPass, DisabledAndEnabledAgainBeforeTheNextStepKeepsTouching) {
    enter();
    Journal::clear();
    auto* collider = object("Visitor").getComponent<eng::Collider>();
    // Contacts are compared from step to step. With no step between the two calls the gap is never
    // seen, so the zone hears a plain Stay and not an Exit followed by an Enter.
    collider->setEnabled(false);
    collider->setEnabled(true);
    frames(1);
    EXPECT_THAT(Journal::hooksOf("zone"), ElementsAre("onTriggerStay Visitor"));
}

// The visitor has a body but no collider of its own; its child Shell has the collider. Hooks for
// the Shell's contact reach both the Shell and the object holding the body, and the zone is told
// of the Shell, the collider it really touched.
TEST_F(ContactHooks, HooksGoInSceneOrderAndReachTheBodysObject) {
    const struct {
        const char* name;
        bool visitorFirst;
        std::vector<std::string> order;
    } cases[] = {
        {"zone made first", false, {"zone", "body", "shell"}},
        {"visitor made first", true, {"body", "shell", "zone"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        loadStepping([&](eng::Scene& s) {
            auto makeVisitor = [&] {
                eng::GameObject& v = s.createObject("Visitor");
                // The shell spans x = -1 to 0, inside the zone from the start, so the Enter hooks
                // come from the steps run while loading and nothing needs to be moved.
                v.transform().setPosition({-0.5f, 0, 0});
                bodyOn(v, true);
                contactProbe(v, "body");
                contactProbe(boxAt(s, "Shell", {-0.5f, 0, 0}, {1, 1, 1}, false, &v), "shell");
            };
            if (c.visitorFirst) {
                makeVisitor();
            }
            contactProbe(boxAt(s, "Zone", {0, 0, 0}, {2, 2, 2}, true), "zone");
            if (!c.visitorFirst) {
                makeVisitor();
            }
        });
        // One line from the zone about the Shell, plus one each from body and shell about the
        // Zone, makes three.
        EXPECT_EQ(Journal::labelsOf("onTriggerEnter Shell").size() +
                      Journal::labelsOf("onTriggerEnter Zone").size(),
                  3u);
        std::vector<std::string> order;
        for (const std::string& line : Journal::lines()) {
            // Keeps the label before the dot: "zone.onTriggerEnter Shell" becomes "zone". Every
            // line in the journal counts here, so a hook too many would also fail the comparison.
            order.push_back(line.substr(0, line.find('.')));
        }
        EXPECT_EQ(order, c.order);
        TearDown();
    }
}

TEST_F(ContactHooks, TwoTriggersDoNotMeetNorDoTwoCollidersThatNeverMoved) {
    loadStepping([](eng::Scene& s) {
        contactProbe(boxAt(s, "Zone", {0, 0, 0}, {2, 2, 2}, true), "zone");
        eng::GameObject& t = boxAt(s, "MovingTrigger", {-3, 0, 0}, {1, 1, 1}, true);
        bodyOn(t, true);
        contactProbe(t, "moving");
        contactProbe(boxAt(s, "Crate", {0.75f, 0, 0}, {1, 1, 1}), "crate");
    });
    // The trigger ends at x = 0 with its edge at 0.5, past the crate's near face at 0.25. One step
    // earlier that edge was at 0, so the crate is met on the last step and there is an Enter but
    // no Stay yet.
    slide("MovingTrigger", 0.5f, 6);
    EXPECT_THAT(Journal::hooksOf("zone"), IsEmpty()) << "a crate that never moved, a trigger";
    EXPECT_THAT(Journal::hooksOf("moving"), ElementsAre("onTriggerEnter Crate"));

    Journal::clear();
    slide("Crate", 0.1f, 1); // moved by its transform: now it meets the zone
    EXPECT_EQ(Journal::count("zone.onTriggerEnter Crate"), 1u);
    EXPECT_EQ(Journal::count("crate.onTriggerEnter Zone"), 1u);
}

TEST_F(ContactHooks, IgnoredPairsRaiseNothingUntilTheyAreMetAgain) {
    loadStepping([](eng::Scene& s) {
        contactProbe(boxAt(s, "Zone", {0, 0, 0}, {2, 2, 2}, true), "zone");
        eng::GameObject& v = sphereAt(s, "Visitor", {-0.5f, 0, 0});
        bodyOn(v, true);
    });
    EXPECT_EQ(Journal::count("zone.onTriggerEnter Visitor"), 1u);
    auto& zone = *object("Zone").getComponent<eng::Collider>();
    auto& visitor = *object("Visitor").getComponent<eng::Collider>();

    // Ignoring a pair that already touches ends the contact: one exit, then silence for the
    // remaining frames. The check below swaps the arguments because the setting belongs to the
    // pair, not to an order.
    eng::Physics::ignoreCollision(zone, visitor);
    EXPECT_TRUE(eng::Physics::getIgnoreCollision(visitor, zone));
    Journal::clear();
    frames(3);
    EXPECT_THAT(Journal::lines(), ElementsAre("zone.onTriggerExit Visitor"));

    // The two never moved apart, yet lifting the ignore starts a new contact with an Enter, since
    // the old one was closed by its Exit.
    eng::Physics::ignoreCollision(zone, visitor, false);
    Journal::clear();
    frames(1);
    EXPECT_THAT(Journal::lines(), ElementsAre("zone.onTriggerEnter Visitor"));
}

TEST_F(ContactHooks, IgnoringIsDroppedWithTheCollider) {
    loadStepping([](eng::Scene& s) {
        boxAt(s, "A", {0, 0, 0});
        boxAt(s, "B", {5, 0, 0});
    });
    auto& a = *object("A").getComponent<eng::Collider>();
    auto& b = *object("B").getComponent<eng::Collider>();
    eng::Physics::ignoreCollision(a, b);
    eng::destroy(object("B"));
    frames(1);
    EXPECT_FALSE(eng::Physics::getIgnoreCollision(a, b));
}

TEST_F(ContactHooks, AHookThatThrowsIsReportedAndTheOthersStillRun) {
    loadStepping([](eng::Scene& s) {
        auto& zone = contactProbe(boxAt(s, "Zone", {0, 0, 0}, {2, 2, 2}, true), "zone");
        zone.then = [](ContactProbe&, std::string_view) {
            throw std::runtime_error("boom");
        };
        eng::GameObject& v = sphereAt(s, "Visitor", {-3, 0, 0});
        bodyOn(v, true);
        contactProbe(v, "visitor");
    });
    // Takes the sphere from x = -3 to -0.5, inside the zone, in a single step. A second step would
    // send a Stay, which throws as well and would add another entry to the one error expected
    // below.
    slide("Visitor", 2.5f, 1);
    EXPECT_EQ(Journal::count("visitor.onTriggerEnter Zone"), 1u);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], testing::HasSubstr("onTriggerEnter on 'Zone' failed: boom"));
}

// A load replaces the world: the old scene's colliders and contacts go, a
// kept object touching one of them hears its exit, and the new scene's
// colliders meet the kept ones.
TEST_F(ContactHooks, ASceneLoadDropsTheOldWorldsCollidersAndContacts) {
    eng::SceneRegistry scenes;
    scenes.add("First", [](eng::Scene& s) {
        contactProbe(boxAt(s, "OldZone", {0, 0, 0}, {2, 2, 2}, true), "oldZone");
        eng::GameObject& kept = sphereAt(s, "Kept", {0, 0, 0});
        bodyOn(kept, true);
        contactProbe(kept, "kept");
        eng::dontDestroyOnLoad(kept);
    });
    scenes.add("Second", [](eng::Scene& s) {
        contactProbe(boxAt(s, "NewZone", {0, 0, 5}, {2, 2, 2}, true), "newZone");
    });
    // Two scenes have to be registered for the later load, so this test starts the engine itself.
    // The kept sphere sits in the old zone, and the first frame is enough for its Enter.
    start(std::move(scenes), {}, onePhysicsStepPerFrame()).frame();
    EXPECT_EQ(Journal::count("kept.onTriggerEnter OldZone"), 1u);
    EXPECT_EQ(engine().physics().colliderCount(), 2u);

    Journal::clear();
    engine().loadScene("Second");
    frames(1);
    // The new zone is centred 5 m away along z and spans 4 to 6, so the sphere at the origin does
    // not touch it. The old zone's probe went with its scene, which leaves the kept object's exit
    // as the only line.
    EXPECT_THAT(Journal::lines(), ElementsAre("kept.onTriggerExit OldZone"));
    EXPECT_EQ(engine().physics().colliderCount(), 2u) << "the kept sphere and the new zone";
    EXPECT_EQ(engine().physics().touchingPairs(), 0u);

    Journal::clear();
    eng::GameObject& kept = *eng::GameObject::find("Kept");
    kept.transform().setPosition({0, 0, 5});
    frames(1);
    EXPECT_THAT(Journal::lines(),
                ElementsAre("kept.onTriggerEnter NewZone", "newZone.onTriggerEnter Kept"));
}

} // namespace
} // namespace engine_tests
