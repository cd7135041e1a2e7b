// Scene loads: when they land, what goes and what stays, and asynchronous
// loads with their activation held back.
#include "tests/engine/support/SceneTest.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace engine_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Both parameters are references held in the coroutine's frame, so the probe and the operation
// must live for as long as the routine can still be resumed. The second note comes only if the
// load is done while the probe's behaviour is still there.
eng::Routine waitsForLoad(Probe& p, eng::AsyncOperation& op) {
    p.note("waiting for the load");
    co_await op;
    p.note("load seen");
}

// Notes once per frame without end, so it shows whether a scene's routines still run and whether
// they are dropped with it.
eng::Routine ticks(Probe& p) {
    for (;;) {
        co_await eng::NextFrame{};
        p.note("tick");
    }
}

class SceneLoad : public SceneTest {
protected:
    // Three scenes of one probe each, named after the scene ("First" has "first").
    void startThree() {
        eng::SceneRegistry scenes;
        // The order of adding sets the build index: "First" is 0, "Second" 1 and "Third" 2. The
        // tests that load by number rely on it.
        for (const char* name : {"First", "Second", "Third"}) {
            scenes.add(name, [name](eng::Scene& s) {
                std::string label = name;
                label[0] = static_cast<char>(label[0] - 'A' + 'a');
                probe(s.createObject(name), label);
                // Noted by the builder itself, so `built` tells which scenes were really made, and
                // how often, and not just which were asked for.
                built.push_back(name);
            });
        }
        start(scenes, {}, withoutPhysics());
        engine().frame();
    }
    // Looks the probe up afresh on each call, because a load destroys the previous one. It needs a
    // landed scene whose first root carries a probe.
    Probe& current() { return *scene().roots().front()->getComponent<Probe>(); }
    // Static so that the scene builders can reach it without capturing the fixture. It is
    // therefore shared by the tests and has to be emptied in SetUp.
    static inline std::vector<std::string> built;
    void SetUp() override {
        SceneTest::SetUp();
        built.clear();
    }
};

TEST_F(SceneLoad, LandsAtTheStartOfTheNextFrame) {
    startThree();
    // Asks for the load in the middle of a phase, where an immediate switch would destroy the
    // probe whose hook is running.
    current().then["update"] = [](Probe&) {
        eng::SceneManager::loadScene("Second");
    };
    Journal::clear();
    engine().frame();
    EXPECT_EQ(scene().name(), "First") << "the rest of the frame runs in the old scene";
    EXPECT_THAT(Journal::take(),
                ElementsAre("first.update", "first.lateUpdate", "first.onGUI", "first.onGUI"));
    engine().frame();
    EXPECT_EQ(scene().name(), "Second");
    EXPECT_EQ(eng::SceneManager::getActiveScene().name, "Second");
    EXPECT_EQ(eng::SceneManager::getActiveScene().buildIndex, 1);
    // One frame holds the old scene's teardown and the new scene's waking, start and full set of
    // phases, so no frame passes without a scene.
    EXPECT_THAT(Journal::take(), ElementsAre("first.onDisable", "first.onDestroy", "second.awake",
                                             "second.onEnable", "second.start", "second.update",
                                             "second.lateUpdate", "second.onGUI", "second.onGUI"));
}

TEST_F(SceneLoad, TheLastRequestOfAFrameWins) {
    startThree();
    eng::SceneManager::loadScene("Second");
    // Index 2 is "Third". It replaces the request for "Second" before any builder has run, which
    // is why "Second" is missing from `built`.
    eng::SceneManager::loadScene(2);
    engine().frame();
    EXPECT_EQ(scene().name(), "Third");
    EXPECT_THAT(built, ElementsAre("First", "Third"));
}

TEST_F(SceneLoad, UnknownScenesAreRefused) {
    startThree();
    EXPECT_THROW(eng::SceneManager::loadScene("Fourth"), std::out_of_range);
    // With three scenes the valid indexes are 0 to 2, so 3 is the first one past the end.
    EXPECT_THROW(eng::SceneManager::loadScene(3), std::out_of_range);
    EXPECT_THROW(eng::SceneManager::loadScene(-1), std::out_of_range);
    EXPECT_THROW(eng::SceneManager::loadSceneAsync("Fourth"), std::out_of_range);
    EXPECT_THROW(eng::SceneManager::loadSceneAsync(7), std::out_of_range);
    EXPECT_THROW(engine().loadScene("first"), std::out_of_range) << "names are exact";
    try {
        eng::SceneManager::loadScene("Fourth");
    } catch (const std::out_of_range& e) {
        EXPECT_THAT(e.what(), HasSubstr("Fourth"));
    }
    // A refused request must leave nothing pending: after a further frame the first scene is still
    // active.
    engine().frame();
    EXPECT_EQ(scene().name(), "First");
}

// Sets three cases side by side: an object that woke and was then switched off, one that never
// woke, and a child that goes with its parent. onDestroy is owed only to what has been awake, so
// the sleeping probe notes nothing at all.
TEST_F(SceneLoad, TheOldScenesObjectsGoWithTheirDestroyedHooks) {
    eng::SceneRegistry scenes;
    scenes.add("Old", [](eng::Scene& s) {
        probe(s.createObject("Awake"), "awake");
        eng::GameObject& sleeping = s.createObject("Sleeping");
        probe(sleeping, "sleeping");
        sleeping.setActive(false);
        probe(s.createObject("Child", &s.createObject("Parent")), "child");
    });
    scenes.add("New", [](eng::Scene& s) { s.createObject("Fresh"); });
    start(scenes);
    engine().frame();
    eng::Ref<eng::GameObject> old(object("Parent/Child"));
    eng::Ref<Probe> oldProbe(object("Awake").getComponent<Probe>());
    object("Awake").setActive(false);
    engine().loadScene("New");
    engine().frame();
    EXPECT_EQ(Journal::count("awake.onDestroy"), 1u) << "awoken, then deactivated";
    EXPECT_EQ(Journal::count("child.onDestroy"), 1u);
    EXPECT_THAT(Journal::hooksOf("sleeping"), IsEmpty());
    EXPECT_FALSE(old);
    EXPECT_FALSE(oldProbe);
    try {
        (void)old->name;
        ADD_FAILURE() << "no MissingReferenceError";
    } catch (const eng::MissingReferenceError& e) {
        // The error still names the type and the object after the object has gone, so the handle's
        // failure can be traced to "Child".
        EXPECT_THAT(e.what(), HasSubstr("GameObject 'Child'"));
    }
    EXPECT_THROW(static_cast<void>(oldProbe->label), eng::MissingReferenceError);
    EXPECT_EQ(eng::GameObject::find("Awake"), nullptr);
}

TEST_F(SceneLoad, HooksRunWhileTheOldSceneGoesCannotWakeWhatAlreadyWent) {
    eng::SceneRegistry scenes;
    scenes.add("Old", [](eng::Scene& s) {
        eng::GameObject& early = s.createObject("Early");
        probe(early, "early");
        // While the old scene is being torn down, this hook tries to switch "Early" back on and to
        // give it a new probe. Neither may run any waking hook.
        probe(s.createObject("Late"), "late").then["onDestroy"] =
            [ref = eng::Ref<eng::GameObject>(early)](Probe&) {
                ref->setActive(true);
                ref->addComponent<Probe>("added");
            };
    });
    scenes.add("New", [](eng::Scene& s) { s.createObject("Fresh"); });
    start(scenes);
    engine().frame();
    // Switched off beforehand, so that setActive(true) in the hook asks for a real change. On an
    // object still active it would prove nothing.
    object("Early").setActive(false);
    engine().loadScene("New");
    engine().frame();
    EXPECT_EQ(Journal::count("early.awake"), 1u);
    // The one awake and one onEnable date from the first frame. A revival during the teardown
    // would make them 2.
    EXPECT_EQ(Journal::count("early.onEnable"), 1u);
    EXPECT_EQ(Journal::count("early.onDestroy"), 1u);
    EXPECT_EQ(Journal::count("added.awake"), 0u);
    engine().frame();
    EXPECT_EQ(scene().name(), "New");
}

TEST_F(SceneLoad, TimeScaleStaticsAndGameTimeCarryOver) {
    startThree();
    eng::Time::setTimeScale(0.5f);
    eng::Time::setFixedDeltaTime(0.01f);
    // Runs a frame at the new scale before the readings are taken, so the only step between them
    // is the frame with the load.
    engine().frame();
    const double timeBefore = eng::Time::timeAsDouble();
    const std::uint64_t frameBefore = eng::Time::frameCount();
    eng::SceneManager::loadScene("Second");
    engine().frame();
    EXPECT_EQ(scene().name(), "Second");
    EXPECT_EQ(eng::Time::timeScale(), 0.5f);
    EXPECT_EQ(eng::Time::fixedDeltaTime(), 0.01f);
    // One frame of 1/60 s at half speed adds 0.5 / 60, about 0.0083 s. Game time neither restarts
    // nor jumps when a scene lands.
    EXPECT_NEAR(eng::Time::timeAsDouble(), timeBefore + 0.5 / 60.0, 1e-9);
    EXPECT_EQ(eng::Time::frameCount(), frameBefore + 1);
    EXPECT_EQ(Journal::count("first.awake"), 1u) << "statics are not reset by a load";
}

TEST_F(SceneLoad, ALoadAskedForByTheNewScenesCreatedHooksIsKept) {
    eng::SceneRegistry scenes;
    scenes.add("Splash", [](eng::Scene& s) {
        // The request is made while "Splash" is itself landing. If the engine cleared its pending
        // load after these hooks instead of before them, "Menu" would be lost.
        probe(s.createObject("Boot"), "boot").then["awake"] = [](Probe&) {
            eng::SceneManager::loadScene("Menu");
        };
    });
    scenes.add("Menu", [](eng::Scene& s) { probe(s.createObject("Menu"), "menu"); });
    start(scenes);
    engine().frame();
    EXPECT_EQ(scene().name(), "Splash");
    engine().frame();
    EXPECT_EQ(scene().name(), "Menu");
}

TEST_F(SceneLoad, AnAsyncLoadAskedForByTheNewScenesCreatedHooksIsNotDoneAtOnce) {
    eng::AsyncOperation* op = nullptr;
    eng::SceneRegistry scenes;
    scenes.add("Splash", [&op](eng::Scene& s) {
        probe(s.createObject("Boot"), "boot").then["onEnable"] = [&op](Probe&) {
            // The operation starts while another load is landing and must not be taken for that
            // one: after the frame it is still not done. Holding its activation keeps "Splash"
            // active until the test lets go.
            op = &eng::SceneManager::loadSceneAsync("Menu");
            op->allowSceneActivation = false;
        };
    });
    scenes.add("Menu", [](eng::Scene& s) { s.createObject("Menu"); });
    start(scenes);
    engine().frame();
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->isDone());
    frames(3);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    op->allowSceneActivation = true;
    engine().frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(scene().name(), "Menu");
}

TEST_F(SceneLoad, AnAsyncLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    startThree();
    eng::AsyncOperation& op = eng::SceneManager::loadSceneAsync("Second");
    op.allowSceneActivation = false;
    EXPECT_EQ(op.progress(), 0.0f);
    EXPECT_FALSE(op.isDone());
    for (int i = 0; i < 30; ++i) {
        engine().frame();
        ASSERT_EQ(scene().name(), "First");
        ASSERT_FLOAT_EQ(op.progress(), 0.9f);
        ASSERT_FALSE(op.isDone());
    }
    // One update from the frame in startThree() and 30 from the loop.
    EXPECT_EQ(Journal::count("first.update"), 31u) << "the old scene plays on meanwhile";
    op.allowSceneActivation = true;
    // Allowing the activation switches nothing by itself. The scene changes in the next frame, and
    // only then does progress go from 0.9 to 1.
    EXPECT_EQ(scene().name(), "First");
    engine().frame();
    EXPECT_EQ(scene().name(), "Second");
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(op.progress(), 1.0f);
}

TEST_F(SceneLoad, AnAsyncLoadAllowedFromTheStartCompletesOnTheNextFrame) {
    startThree();
    eng::AsyncOperation& op = eng::SceneManager::loadSceneAsync(2);
    EXPECT_EQ(scene().name(), "First");
    engine().frame();
    EXPECT_EQ(scene().name(), "Third");
    // The operation can still be read after its load has landed, so a caller may hold on to it and
    // check it later.
    EXPECT_TRUE(op.isDone());
}

TEST_F(SceneLoad, ARoutineWaitsOnTheLoadAndEndsWithItsScene) {
    startThree();
    eng::AsyncOperation& op = eng::SceneManager::loadSceneAsync("Second");
    op.allowSceneActivation = false;
    current().startRoutine(waitsForLoad(current(), op));
    current().startRoutine(ticks(current()));
    // Each of the three frames resumes the ticking routine once, while the other stays suspended
    // on the held load.
    frames(3);
    EXPECT_EQ(Journal::count("first.tick"), 3u);
    EXPECT_EQ(Journal::count("first.load seen"), 0u) << "held back: not done";
    op.allowSceneActivation = true;
    // The load lands at the start of the first of these frames, and the old scene goes before the
    // waiting routine could be resumed. No routine is left afterwards, not even the endless one.
    frames(2);
    EXPECT_EQ(scene().name(), "Second");
    EXPECT_EQ(Journal::count("first.load seen"), 0u) << "its behaviour went with the old scene";
    EXPECT_EQ(engine().routines().size(), 0u);
}

TEST_F(SceneLoad, ReloadingTheActiveSceneBuildsItAfresh) {
    startThree();
    eng::Ref<eng::GameObject> before(object("First"));
    eng::SceneManager::loadScene(eng::SceneManager::getActiveScene().name);
    engine().frame();
    EXPECT_FALSE(before);
    // One awake from each of the two copies, but only the first copy has been destroyed. The
    // active scene is thus replaced like any other, and its builder runs a second time.
    EXPECT_EQ(Journal::count("first.awake"), 2u);
    EXPECT_EQ(Journal::count("first.onDestroy"), 1u);
    EXPECT_THAT(built, ElementsAre("First", "First"));
}

} // namespace
} // namespace engine_tests
