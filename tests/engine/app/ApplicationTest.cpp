// Quitting, opening addresses and tasks posted to the next frame.
#include "tests/engine/support/SceneTest.h"

#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "engine/time/Time.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace engine_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks what the engine does at set points of a frame with requests made earlier: a quit, and
// tasks posted to run later. Quitting is only a request, so the frame finishes its hooks before
// the quit hooks run and the scene is torn down. Posted tasks run in the next frame, between
// update and lateUpdate. The journal of probe hooks shows the order, and it is cleared or taken
// before a frame to leave out what loading wrote. The address test needs no engine and binds an
// application state by hand.
class Quit : public SceneTest {};

TEST_F(Quit, RunsTheQuitHooksAtTheEndOfTheFrameThenTearsDownAndStops) {
    std::vector<std::string> observed;
    load(
        [](eng::Scene& s) {
            probe(s.createObject("Quitter"), "quitter").then["update"] = [](Probe& self) {
                // Loading runs the first update, so a total of 2 is reached in the frame the test
                // runs itself. The frame hooks after this call still run for both active probes.
                if (++self.total == 2) {
                    eng::Application::quit();
                }
            };
            probe(s.createObject("Other"), "other");
            Probe& idle = probe(s.createObject("Idle"), "idle");
            // A disabled behaviour gets no frame hooks, but it still gets the quit hook. At
            // teardown it gets onDestroy without onDisable, having been disabled already.
            idle.setEnabled(false);
        },
        withoutPhysics());
    // The observer counts the hooks of the last probe in order: its quit hook has run and nothing
    // of it is destroyed, so the call falls between the two.
    engine().setQuitObserver([&observed] {
        observed.push_back(
            "observer after " + std::to_string(Journal::count("idle.onApplicationQuit")) +
            " quit hook, " + std::to_string(Journal::count("idle.onDestroy")) + " destroyed");
    });
    Journal::clear();
    engine().frame();
    EXPECT_FALSE(engine().running());
    EXPECT_THAT(Journal::take(),
                ElementsAre("quitter.update", "other.update", "quitter.lateUpdate",
                            "other.lateUpdate", "quitter.onGUI", "other.onGUI", "quitter.onGUI",
                            "other.onGUI", "quitter.onApplicationQuit", "other.onApplicationQuit",
                            "idle.onApplicationQuit", "quitter.onDisable", "quitter.onDestroy",
                            "other.onDisable", "other.onDestroy", "idle.onDestroy"));
    EXPECT_THAT(observed, ElementsAre("observer after 1 quit hook, 0 destroyed"));
    const std::uint64_t frame = eng::Time::frameCount();
    engine().runFrames(5);
    EXPECT_EQ(eng::Time::frameCount(), frame) << "a stopped engine runs no more frames";
    EXPECT_THAT(Journal::lines(), IsEmpty());
}

TEST_F(Quit, ABehaviourDestroyedInTheQuitFrameGetsNoQuitHook) {
    load([](eng::Scene& s) { probe(s.createObject("Doomed"), "doomed"); });
    eng::destroy(object("Doomed"));
    // Both requests are pending when the frame starts. The destroyed object is left out of the
    // quit hooks and gets onDestroy once, not again at teardown.
    eng::Application::quit();
    engine().frame();
    EXPECT_EQ(Journal::count("doomed.onApplicationQuit"), 0u);
    EXPECT_EQ(Journal::count("doomed.onDestroy"), 1u);
}

TEST(ApplicationUrls, AreRecordedInOrder) {
    eng::ApplicationState state;
    eng::Application::bind(&state);
    eng::Application::openURL("https://example.invalid/a?x=1");
    eng::Application::openURL("market://details?id=com.snowbound.game");
    EXPECT_THAT(state.openedUrls, ElementsAre("https://example.invalid/a?x=1",
                                              "market://details?id=com.snowbound.game"));
    // Unbinds before the local state goes out of scope, so later tests do not reach it through
    // Application.
    eng::Application::bind(nullptr);
}

class Posted : public SceneTest {};

TEST_F(Posted, ATaskRunsAtTheNextFramesTimedCallTurn) {
    load([](eng::Scene& s) { probe(s.createObject("A"), "a"); }, withoutPhysics());
    Probe& a = *object("A").getComponent<Probe>();
    a.then["update"] = [](Probe& self) {
        // Posts in one update only, the first after loading, so the second frame below shows one
        // task and no more.
        if (self.total++ == 0) {
            eng::Runtime::require().post([] { Journal::note("task.posted in update"); });
        }
    };
    eng::Runtime::require().post([] { Journal::note("task.posted between frames"); });
    // A call with no delay falls due in the next frame; it runs after the task, and both run
    // before lateUpdate.
    a.invoke("Ping", 0.0f);
    Journal::clear();
    engine().frame();
    // The task posted in this update is missing here although the tasks' turn comes after update:
    // it waits for the next frame.
    EXPECT_THAT(Journal::take(), ElementsAre("a.update", "task.posted between frames", "a.Ping",
                                             "a.lateUpdate", "a.onGUI", "a.onGUI"));
    engine().frame();
    EXPECT_THAT(Journal::take(), ElementsAre("a.update", "task.posted in update", "a.lateUpdate",
                                             "a.onGUI", "a.onGUI"));
}

TEST_F(Posted, ATaskPostedByATaskWaitsAFrameAndPausedTimeDoesNotHoldThem) {
    load([](eng::Scene& s) { s.createObject("A"); });
    // Timed calls wait for scaled time, but posted tasks must run even when none passes.
    eng::Time::setTimeScale(0.0f);
    // This local hides the fixture's frames(), hence the this-> below. Both tasks hold it by
    // reference, so it must outlive the frames run here.
    std::vector<std::uint64_t> frames;
    eng::Runtime::require().post([&frames] {
        frames.push_back(eng::Time::frameCount());
        eng::Runtime::require().post([&frames] { frames.push_back(eng::Time::frameCount()); });
    });
    const std::uint64_t now = eng::Time::frameCount();
    this->frames(3);
    // Three frames ran but there are two entries: the outer task on the first frame, the inner one
    // on the second, and neither again.
    EXPECT_THAT(frames, ElementsAre(now + 1, now + 2));
}

TEST_F(Posted, AFailingTaskIsReportedAndTheOthersRun) {
    load([](eng::Scene& s) { s.createObject("A"); });
    int ran = 0;
    eng::Runtime::require().post([] { throw std::runtime_error("no network"); });
    // An int carries no message text, so only the start of its error is checked below.
    eng::Runtime::require().post([] { throw 7; });
    // Posted last, so it runs only if the two failures before it did not end the turn.
    eng::Runtime::require().post([&ran] { ++ran; });
    engine().frame();
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors()[0], "a posted task failed: no network");
    EXPECT_THAT(errors()[1], ::testing::HasSubstr("a posted task failed"));
    engine().frame();
    EXPECT_EQ(ran, 1) << "each task runs once";
}

} // namespace
} // namespace engine_tests
