// Destroying objects and components: deferred to the end of the frame or a
// scaled delay, hooks in order, and references that read absent afterwards.
#include "tests/engine/support/SceneTest.h"

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/time/Time.h"

#include <gmock/gmock.h>

namespace engine_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Follows objects and components from the request to destroy them to their removal, and checks
// which hooks still run and what references read in between and after. A request only marks its
// target; the removal, with onDisable and onDestroy, comes at the end of a frame or after a delay
// in scaled time. Tests therefore ask, run a frame, then look at the journal and at eng::Ref
// handles. Plain C++ references to a target must not be used after that frame. Loading runs one
// frame, so journals that are not cleared begin with its hooks.
class Destroy : public SceneTest {
protected:
    // The message of the MissingReferenceError that using `ref` throws.
    template <class T> static std::string failureOf(const eng::Ref<T>& ref) {
        try {
            (void)ref->describe();
        } catch (const eng::MissingReferenceError& e) {
            // Copies the text out, since the exception ends with this block.
            return e.what();
        }
        // Reached only when nothing was thrown; the empty text returned then fails the caller's
        // match as well.
        ADD_FAILURE() << "using the reference did not throw";
        return {};
    }
};

TEST_F(Destroy, TheObjectStaysUsableForTheRestOfTheFrameAndItsHooksStop) {
    // Declared outside the scene's lambda because the hook below holds it by reference and uses it
    // in a later frame.
    eng::Ref<eng::GameObject> victim;
    load(
        [&](eng::Scene& s) {
            Probe& killer = probe(s.createObject("Killer"), "killer");
            eng::GameObject& v = s.createObject("Victim");
            probe(v, "victim");
            probe(s.createObject("Child", &v), "child");
            probe(s.createObject("Bystander"), "bystander");
            victim = v;
            killer.then["update"] = [&](Probe& self) {
                // The first update falls within load, so the destroy happens in the frame the test
                // runs and journals itself.
                if (++self.total != 2) {
                    return;
                }
                eng::GameObject& v = *victim;
                eng::destroy(v);
                v.transform().setLocalPosition({1, 2, 3});
                EXPECT_EQ(v.transform().position().y, 2.0f);
                EXPECT_EQ(v.name, "Victim");
                EXPECT_NE(v.getComponent<Probe>(), nullptr);
                EXPECT_TRUE(v.destroyPending());
                EXPECT_TRUE(victim) << "the reference still reads present this frame";
            };
        },
        onePhysicsStepPerFrame());
    Journal::clear();
    engine().frame();
    // The victim and its child still get fixedUpdate, which comes before the killer's update. From
    // then on neither gets a frame hook, though only the parent was named. At the end the parent's
    // two hooks run before the child's.
    EXPECT_THAT(Journal::take(),
                ElementsAre("killer.fixedUpdate", "victim.fixedUpdate", "child.fixedUpdate",
                            "bystander.fixedUpdate", "killer.update", "bystander.update",
                            "killer.lateUpdate", "bystander.lateUpdate", "killer.onGUI",
                            "bystander.onGUI", "killer.onGUI", "bystander.onGUI",
                            "victim.onDisable", "victim.onDestroy", "child.onDisable",
                            "child.onDestroy"));
    EXPECT_FALSE(victim);
    EXPECT_EQ(victim.get(), nullptr);
    EXPECT_EQ(scene().findByPath("Victim"), nullptr);
    engine().frame();
    // The journal was emptied by take(), so this shows that the extra frame adds nothing for the
    // removed object.
    EXPECT_THAT(Journal::hooksOf("victim"), IsEmpty());
}

TEST_F(Destroy, DestroyingAComponentLeavesTheRestOfItsObject) {
    Probe* doomed = nullptr;
    load([&](eng::Scene& s) {
        eng::GameObject& o = s.createObject("Host");
        doomed = &probe(o, "doomed");
        probe(o, "kept");
    });
    // The raw pointer is no use once the component is removed; the reference can still be asked
    // whether it is there.
    eng::Ref<Probe> ref(doomed);
    eng::destroy(*doomed);
    engine().frame();
    EXPECT_FALSE(ref);
    EXPECT_THAT(Journal::hooksOf("doomed"),
                ElementsAre("awake", "onEnable", "start", "update", "lateUpdate", "onGUI", "onGUI",
                            "onDisable", "onDestroy"))
        << "destroyed between frames: no hook of the next frame runs";
    ASSERT_TRUE(object("Host").activeInHierarchy());
    ASSERT_EQ(object("Host").components().size(), 1u);
    EXPECT_EQ(object("Host").getComponent<Probe>()->label, "kept");
    // One update from the frame in load and one from the frame above: the other component misses
    // nothing.
    EXPECT_EQ(Journal::count("kept.update"), 2u);
}

// A behaviour that destroys its own object as it wakes (a second copy of a
// singleton, say) never starts; the rest of that object never wakes.
TEST_F(Destroy, AnObjectDestroyedByItsOwnCreatedHookNeverStarts) {
    load([](eng::Scene& s) {
        eng::GameObject& o = s.createObject("Duplicate");
        Probe& self = probe(o, "self");
        probe(o, "sibling");
        self.then["awake"] = [](Probe& p) {
            eng::destroy(p.gameObject());
        };
    });
    engine().frame();
    // Destroying does not cut the waking short: onEnable still follows awake, so onDisable has its
    // counterpart. What falls away is start and the frame hooks.
    EXPECT_THAT(Journal::hooksOf("self"),
                ElementsAre("awake", "onEnable", "onDisable", "onDestroy"));
    EXPECT_THAT(Journal::hooksOf("sibling"), IsEmpty()) << "it never woke";
}

TEST_F(Destroy, AnInactiveObjectThatNeverWokeGetsNoDestroyedHook) {
    load([](eng::Scene& s) {
        eng::GameObject& sleeping = s.createObject("Sleeping");
        probe(sleeping, "sleeping");
        // Turned off while the scene is still being built, so it is never woken and has no hooks
        // to balance.
        sleeping.setActive(false);
        eng::GameObject& dozed = s.createObject("Dozed");
        probe(dozed, "dozed");
    });
    // This object has already run a frame, so onDisable comes now and its removal adds only
    // onDestroy.
    object("Dozed").setActive(false);
    eng::destroy(object("Sleeping"));
    eng::destroy(object("Dozed"));
    engine().frame();
    EXPECT_THAT(Journal::hooksOf("sleeping"), IsEmpty());
    EXPECT_THAT(Journal::hooksOf("dozed"),
                ElementsAre("awake", "onEnable", "start", "update", "lateUpdate", "onGUI", "onGUI",
                            "onDisable", "onDestroy"))
        << "disabled once at deactivation, destroyed at removal";
}

TEST_F(Destroy, AfterADelayInScaledTime) {
    load([](eng::Scene& s) { probe(s.createObject("Target"), "t"); });
    eng::Ref<eng::GameObject> target(object("Target"));
    eng::destroy(*target, 0.5f);
    // Uses up 0.45 of the 0.5 seconds, leaving 0.05 of scaled time.
    engine().runFor(0.45);
    EXPECT_TRUE(target);
    eng::Time::setTimeScale(0.0f);
    // runFor counts unscaled seconds, so it ends although the scaled clock stands still.
    engine().runFor(3.0);
    EXPECT_TRUE(target) << "no scaled time passes at time scale 0";
    eng::Time::setTimeScale(0.5f);
    engine().runFor(0.05);
    EXPECT_TRUE(target) << "0.025 s of the last 0.05 s passed";
    // At half speed this adds 0.05 scaled seconds, more than the 0.025 still missing.
    engine().runFor(0.1);
    EXPECT_FALSE(target);
    EXPECT_EQ(Journal::count("t.onDestroy"), 1u);
}

TEST_F(Destroy, ReferencesToDestroyedThingsThrowNamingWhatWasMissing) {
    load([](eng::Scene& s) { probe(s.createObject("Enemy"), "enemy"); });
    // The local hides the fixture's object(), hence the this-> here and below.
    eng::Ref<eng::GameObject> object(this->object("Enemy"));
    eng::Ref<Probe> behaviour(this->object("Enemy").getComponent<Probe>());
    eng::Ref<eng::Transform> transform(this->object("Enemy").transform());
    // Destroying the object takes its components along, so all three references go absent
    // together.
    eng::destroy(*object);
    engine().frame();
    EXPECT_FALSE(object);
    EXPECT_FALSE(behaviour);
    EXPECT_FALSE(transform);
    // The type and the object's name can still be told after the target is gone.
    EXPECT_THAT(failureOf(object), HasSubstr("GameObject 'Enemy'"));
    EXPECT_THAT(failureOf(behaviour), HasSubstr("Probe on 'Enemy'"));
    EXPECT_THAT(failureOf(transform), HasSubstr("'Enemy'"));
    EXPECT_THROW(*behaviour, eng::MissingReferenceError);
    EXPECT_THROW(behaviour.require(), eng::MissingReferenceError);
}

TEST_F(Destroy, AnUnassignedReferenceThrowsNamingItsType) {
    // Never pointed at anything, so there is no object to name: the message gives the type and
    // says it is not assigned.
    eng::Ref<Probe> unassigned;
    EXPECT_FALSE(unassigned);
    EXPECT_FALSE(unassigned.assigned());
    EXPECT_THAT(failureOf(unassigned), HasSubstr("Probe"));
    EXPECT_THAT(failureOf(unassigned), HasSubstr("not assigned"));
    eng::Ref<eng::GameObject> null(nullptr);
    EXPECT_THAT(failureOf(null), HasSubstr("GameObject"));
}

TEST_F(Destroy, AReferenceNamesItsOwnTargetAfterTheHandleIsReused) {
    load([](eng::Scene& s) { s.createObject("First"); });
    eng::Ref<eng::GameObject> first(object("First"));
    eng::destroy(*first);
    engine().frame();
    // The next objects made take over the freed handles, then go too.
    for (int i = 0; i < 4; ++i) {
        eng::GameObject& next = scene().createObject("Next" + std::to_string(i));
        EXPECT_FALSE(first) << "a new object never answers an old handle";
        eng::destroy(next);
        engine().frame();
    }
    // Only the type is required here: the name First may be lost by now, but the name of a later
    // object must not take its place.
    EXPECT_THAT(failureOf(first), HasSubstr("GameObject"));
    EXPECT_THAT(failureOf(first), ::testing::Not(HasSubstr("Next")))
        << "only the handle's own target may be named";
}

TEST_F(Destroy, DestroyedHooksMayDestroyAndCreateOtherObjects) {
    load([](eng::Scene& s) {
        probe(s.createObject("Earlier"), "earlier");
        Probe& chain = probe(s.createObject("Chain"), "chain");
        // Runs while the frame's removals are under way. It asks for one object before its own in
        // the scene and one after it, and adds a third.
        chain.then["onDestroy"] = [](Probe& self) {
            eng::Scene& scene = self.gameObject().scene();
            eng::destroy(*scene.findByPath("Earlier"));
            eng::destroy(*scene.findByPath("Later"));
            probe(scene.createObject("Born"), "born");
        };
        probe(s.createObject("Later"), "later");
    });
    eng::destroy(object("Chain"));
    engine().frame();
    // The second frame leaves room for removals asked for during the first one's, and gives the
    // new object its first update.
    engine().frame();
    for (const char* label : {"earlier", "chain", "later"}) {
        // Exactly once each, so an object asked for in the middle of the removals is neither
        // skipped nor handled twice.
        EXPECT_EQ(Journal::count(std::string(label) + ".onDisable"), 1u) << label;
        EXPECT_EQ(Journal::count(std::string(label) + ".onDestroy"), 1u) << label;
    }
    EXPECT_EQ(scene().findByPath("Earlier"), nullptr);
    EXPECT_EQ(scene().findByPath("Later"), nullptr);
    ASSERT_NE(scene().findByPath("Born"), nullptr);
    EXPECT_EQ(Journal::count("born.update"), 1u);
}

TEST_F(Destroy, AChildAddedToAnObjectAfterItsDestroyGoesWithIt) {
    load([](eng::Scene& s) { s.createObject("Parent"); });
    eng::GameObject& parent = object("Parent");
    eng::destroy(parent);
    // Created under a parent already marked for destroying; it gets no request of its own.
    eng::GameObject& late = scene().createObject("Late", &parent);
    probe(late, "late");
    eng::GameObject& moved = scene().createObject("Moved");
    probe(moved, "moved");
    // Moving an existing object under the marked parent has the same effect as creating it there.
    moved.setParent(&parent);
    // Taken before the frame, because late and moved refer to nothing once it has run.
    eng::Ref<eng::GameObject> lateRef(late);
    eng::Ref<eng::GameObject> movedRef(moved);
    engine().frame();
    EXPECT_FALSE(lateRef);
    EXPECT_FALSE(movedRef);
    EXPECT_EQ(Journal::count("late.onDestroy"), 1u);
    EXPECT_EQ(Journal::count("moved.onDestroy"), 1u);
    // Nothing is left at the top level: Moved went with its new parent and did not fall back to
    // being a root.
    EXPECT_TRUE(scene().roots().empty());
}

TEST_F(Destroy, DestroyedHooksRunInSceneOrderForEveryObjectDestroyedThatFrame) {
    load([](eng::Scene& s) {
        eng::GameObject& a = s.createObject("A");
        probe(a, "a");
        probe(s.createObject("B"), "b");
        // Made after B but placed under A, so scene order and order of creation differ.
        probe(s.createObject("A1", &a), "a1");
    });
    // Asked for in the order B, A1, A, yet the hooks run a, a1, b: a parent, then its children,
    // then the next root. A1 is asked for both by itself and through A and still gets one hook.
    eng::destroy(object("B"));
    eng::destroy(object("A/A1"));
    eng::destroy(object("A"));
    engine().frame();
    EXPECT_EQ(Journal::labelsOf("onDestroy"), (std::vector<std::string>{"a", "a1", "b"}));
}

} // namespace
} // namespace engine_tests
