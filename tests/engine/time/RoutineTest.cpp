// Waiting routines: what they wait on, when they resume, and what stops them.
#include "tests/engine/support/SceneTest.h"

#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/time/Time.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace engine_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The part before the wait runs inside startRoutine, the rest from a later frame. The coroutine
// keeps a reference to the probe, not a copy, so the probe has to outlive the last step.
eng::Routine afterSeconds(Probe& p, float seconds) {
    p.note("begin");
    co_await eng::WaitForSeconds{seconds};
    p.note("end");
}

// Notes "tick N" once a frame, forever.
eng::Routine everyFrame(Probe& p) {
    // The loop has no exit. The routine ends only when it is stopped, which drops its frame at the
    // wait.
    for (int i = 1;; ++i) {
        co_await eng::NextFrame{};
        p.note("tick " + std::to_string(i));
    }
}

// A slow companion for the stop tests: it notes nothing for its first second, so those tests run
// for more than a second after the stop to show that it is really gone.
eng::Routine everySecond(Probe& p) {
    for (int i = 1;; ++i) {
        co_await eng::WaitForSeconds{1.0f};
        p.note("second " + std::to_string(i));
    }
}

eng::Routine stopsItself(Probe& p) {
    co_await eng::NextFrame{};
    p.note("stopping");
    // The call stops the very routine that makes it. A running coroutine cannot be torn down in
    // mid-step, so it goes on to its next wait and is dropped there; the last note must not
    // appear.
    p.stopAllRoutines();
    p.note("still running to the next wait");
    co_await eng::NextFrame{};
    p.note("resumed after stopping");
}

eng::Routine deactivatesItsObject(Probe& p) {
    p.note("first run");
    // This comes before the first wait, so the object goes inactive while startRoutine is still on
    // the call stack.
    p.gameObject().setActive(false);
    p.note("after deactivating");
    co_await eng::NextFrame{};
    p.note("resumed while inactive");
}

eng::Routine fails(Probe& p) {
    // Waiting first moves the throw out of startRoutine and into the engine's frame, where the
    // engine has to catch it.
    co_await eng::NextFrame{};
    p.note("about to fail");
    throw std::runtime_error("the bucket fell off");
}

eng::Routine startsAnother(Probe& p) {
    co_await eng::NextFrame{};
    p.note("starting inner");
    // The inner routine notes "begin" within this call. Even a wait of 0 seconds suspends it, so
    // "end" comes after "inner started".
    p.startRoutine(afterSeconds(p, 0.0f));
    p.note("inner started");
}

// Runs its work when the routine's frame goes, however the routine ends.
struct OnEnd {
    // Has to be set: calling an empty function would throw out of the destructor and terminate the
    // program.
    std::function<void()> work;
    ~OnEnd() { work(); }
};

// Forever waiting; when it is stopped, stops `other`'s routines and starts a new one there.
eng::Routine handsOver(Probe& p, Probe& other) {
    // A local of the coroutine, so it is destroyed with the frame when the routine is stopped at
    // its wait. The other probe is captured by reference and must still be alive then.
    OnEnd handOver{[&other] {
        // Stopping comes first; in the other order the new routine would be stopped along with the
        // old ones.
        other.stopAllRoutines();
        other.startRoutine(afterSeconds(other, 0.5f));
    }};
    p.note("waiting");
    for (;;) {
        co_await eng::NextFrame{};
    }
}

// A condition the test switches by hand. The waiting routine holds a reference to it, so the flag
// must live until that routine has ended.
class Flag : public eng::Awaitable {
public:
    bool done = false;
    bool isDone() const override { return done; }
};

eng::Routine waitsFor(Probe& p, const Flag& flag) {
    co_await flag;
    p.note("flag seen");
}

class Routines : public SceneTest {
protected:
    void loadProbes(eng::EngineSettings settings = {}) {
        load(
            [](eng::Scene& s) {
                for (const char* name : {"a", "b"}) {
                    probe(s.createObject(name), name);
                }
            },
            settings);
        // Drops what the hooks noted while the scene loaded, so the tests see only what they cause
        // themselves.
        Journal::clear();
    }
    // Looks the probe up by object name on each call and dereferences the result, so it must not
    // be used once the component has been destroyed.
    Probe& p(const char* name) { return *object(name).getComponent<Probe>(); }
    // The journal lines of `label` that are not hooks.
    static std::vector<std::string> notes(const std::string& label) {
        std::vector<std::string> out;
        for (const std::string& hook : Journal::hooksOf(label)) {
            // Filters by the hooks' names, so anything else passes, including timed calls such as
            // "Ping".
            if (hook != "update" && hook != "fixedUpdate" && hook != "lateUpdate" &&
                hook != "onGUI" && hook != "onEnable" && hook != "onDisable" &&
                hook != "onDestroy") {
                out.push_back(hook);
            }
        }
        return out;
    }
};

TEST_F(Routines, RunToTheirFirstWaitAtOnce) {
    loadProbes();
    p("a").startRoutine(afterSeconds(p("a"), 1.0f));
    EXPECT_THAT(notes("a"), ElementsAre("begin"));
}

TEST_F(Routines, WaitForSecondsCountsScaledTime) {
    // The wait is 0.5 scaled seconds. At scale 0.5, 0.98 real seconds give 0.49, too little, and
    // 1.02 give 0.51; at scale 2, 0.26 give 0.52. At scale 0 the wait does not end however long
    // the run.
    const struct {
        float scale;
        double realSeconds;
        bool ended;
    } cases[] = {
        {1.0f, 0.48, false}, {1.0f, 0.52, true},  {0.5f, 0.98, false},
        {0.5f, 1.02, true},  {0.0f, 10.0, false}, {2.0f, 0.26, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " for " << c.realSeconds);
        // Reloading for each case removes the routine a previous case may have left waiting and
        // clears its notes.
        loadProbes();
        eng::Time::setTimeScale(c.scale);
        p("a").startRoutine(afterSeconds(p("a"), 0.5f));
        engine().runFor(c.realSeconds);
        EXPECT_EQ(Journal::count("a.end"), c.ended ? 1u : 0u);
    }
}

TEST_F(Routines, NextFrameResumesOnceAFrameBetweenUpdateAndTheTimedCalls) {
    // Without physics no fixedUpdate lines appear, so the full journal of a frame can be compared.
    loadProbes(withoutPhysics());
    p("a").startRoutine(everyFrame(p("a")));
    // A timed call waits for time to move while a frame wait does not. At scale 0 the tick comes
    // without the Ping; in the next frame the Ping follows the tick, which fixes the order of
    // routines before timed calls.
    p("a").invoke("Ping", 0.0f);
    eng::Time::setTimeScale(0.0f);
    engine().frame();
    EXPECT_THAT(Journal::take(),
                ElementsAre("a.update", "b.update", "a.tick 1", "a.lateUpdate", "b.lateUpdate",
                            "a.onGUI", "b.onGUI", "a.onGUI", "b.onGUI"))
        << "frames go on at time scale 0";
    eng::Time::setTimeScale(1.0f);
    engine().frame();
    EXPECT_THAT(Journal::take(),
                ElementsAre("a.update", "b.update", "a.tick 2", "a.Ping", "a.lateUpdate",
                            "b.lateUpdate", "a.onGUI", "b.onGUI", "a.onGUI", "b.onGUI"));
    frames(3);
    EXPECT_THAT(notes("a"), ElementsAre("tick 3", "tick 4", "tick 5"));
}

TEST_F(Routines, StopWhenTheirObjectIsDeactivatedAndStayStopped) {
    loadProbes();
    p("a").startRoutine(everyFrame(p("a")));
    p("a").startRoutine(everySecond(p("a")));
    frames(2);
    object("a").setActive(false);
    frames(2);
    // Activating the object again must not revive its routines. In the 2 seconds that follow,
    // survivors would add ticks and two "second" notes.
    object("a").setActive(true);
    engine().runFor(2.0);
    EXPECT_THAT(notes("a"), ElementsAre("tick 1", "tick 2"));
}

TEST_F(Routines, DisablingTheBehaviourAloneDoesNotStopThem) {
    loadProbes();
    p("a").startRoutine(everyFrame(p("a")));
    // Routines depend on the object being active, not on the behaviour being enabled: update stops
    // here but the ticks go on.
    p("a").setEnabled(false);
    frames(3);
    EXPECT_THAT(notes("a"), ElementsAre("tick 1", "tick 2", "tick 3"));
}

TEST_F(Routines, StopWhenTheirBehaviourIsDestroyed) {
    loadProbes();
    p("a").startRoutine(everyFrame(p("a")));
    p("b").startRoutine(everyFrame(p("b")));
    // Destruction takes effect after the frame's routines have run, which is why "a" still gets
    // its first tick.
    eng::destroy(p("a"));
    engine().frame(); // the routine still runs in the frame of the destroy
    frames(2);
    EXPECT_THAT(notes("a"), ElementsAre("tick 1"));
    EXPECT_THAT(notes("b"), ElementsAre("tick 1", "tick 2", "tick 3"));
    EXPECT_EQ(engine().routines().size(), 1u);
}

TEST_F(Routines, StopAllRoutinesStopsOnlyThatBehavioursOwn) {
    loadProbes();
    p("a").startRoutine(everyFrame(p("a")));
    p("a").startRoutine(everySecond(p("a")));
    p("b").startRoutine(everyFrame(p("b")));
    engine().frame();
    p("a").stopAllRoutines();
    // Longer than a second, so a surviving everySecond on "a" would have noted something. The
    // routine on "b" has to keep ticking meanwhile.
    engine().runFor(1.1);
    EXPECT_THAT(notes("a"), ElementsAre("tick 1"));
    EXPECT_EQ(Journal::count("b.tick 2"), 1u);
    EXPECT_EQ(engine().routines().size(), 1u);
}

TEST_F(Routines, ARoutineThatStopsItselfRunsOnlyToItsNextWait) {
    loadProbes();
    p("a").startRoutine(stopsItself(p("a")));
    // Started second, so it comes after stopsItself in the frame. It is stopped before its first
    // tick and leaves no note at all.
    p("a").startRoutine(everyFrame(p("a")));
    frames(3);
    EXPECT_THAT(notes("a"), ElementsAre("stopping", "still running to the next wait"))
        << "its sibling was stopped with it";
}

TEST_F(Routines, ARoutineThatDeactivatesItsOwnObjectFinishesItsStepAndEnds) {
    loadProbes();
    p("a").startRoutine(deactivatesItsObject(p("a")));
    // Both notes are there before any frame runs: the step finishes although its object has become
    // inactive. Activating the object afterwards does not bring the routine back.
    EXPECT_THAT(notes("a"), ElementsAre("first run", "after deactivating"));
    object("a").setActive(true);
    frames(2);
    EXPECT_THAT(notes("a"), ElementsAre("first run", "after deactivating"));
    EXPECT_EQ(engine().routines().size(), 0u);
}

TEST_F(Routines, ARoutineEndingMayStopAndStartOthersAsItsFrameGoes) {
    loadProbes();
    p("b").startRoutine(everyFrame(p("b")));
    p("a").startRoutine(handsOver(p("a"), p("b")));
    p("a").startRoutine(everyFrame(p("a")));
    engine().frame();
    // Deactivating "a" drops the frame of handsOver, whose OnEnd then stops and starts routines on
    // "b". The engine's set of routines changes while it is removing some, and the sibling on "a"
    // must still be removed. "begin" appears at once because the new routine starts inline.
    object("a").setActive(false);
    EXPECT_THAT(notes("b"), ElementsAre("tick 1", "begin"));
    engine().runFor(1.0);
    EXPECT_THAT(notes("b"), ElementsAre("tick 1", "begin", "end"));
    EXPECT_THAT(notes("a"), ElementsAre("waiting", "tick 1"));
    EXPECT_EQ(engine().routines().size(), 0u);
}

TEST_F(Routines, ARoutineCannotStartOnAnInactiveObject) {
    loadProbes();
    object("a").setActive(false);
    // Refused with a log line rather than an exception, and not even the part before the first
    // wait runs.
    p("a").startRoutine(afterSeconds(p("a"), 0.0f));
    EXPECT_THAT(notes("a"), IsEmpty());
    EXPECT_TRUE(
        log().contains("a routine of Probe on 'a' was not started: its object is inactive"));
}

TEST_F(Routines, AFailingRoutineIsReportedAndTheFrameGoesOn) {
    loadProbes(withoutPhysics());
    // The failing routine is started first, so "tick 1" after it shows that the rest of the turn
    // still runs. The failed routine is removed, which leaves one.
    p("a").startRoutine(fails(p("a")));
    p("a").startRoutine(everyFrame(p("a")));
    engine().frame();
    EXPECT_THAT(Journal::take(),
                ElementsAre("a.update", "b.update", "a.about to fail", "a.tick 1", "a.lateUpdate",
                            "b.lateUpdate", "a.onGUI", "b.onGUI", "a.onGUI", "b.onGUI"));
    EXPECT_THAT(errors(), ElementsAre("Probe.routine on 'a' failed: the bucket fell off"));
    frames(2);
    EXPECT_THAT(notes("a"), ElementsAre("tick 2", "tick 3"));
    EXPECT_EQ(engine().routines().size(), 1u);
}

TEST_F(Routines, ARoutineMayStartAnotherThatRunsToItsFirstWaitAtOnce) {
    loadProbes();
    p("a").startRoutine(startsAnother(p("a")));
    frames(2);
    EXPECT_THAT(notes("a"), ElementsAre("starting inner", "begin", "inner started", "end"));
}

TEST_F(Routines, ManyRoutinesStartedFromRoutinesAllRun) {
    loadProbes();
    for (int i = 0; i < 300; ++i) {
        // Each of the 300 resumes starts another routine in the middle of the engine's pass over
        // them. A reference or position held across a resume would go bad if that container grows,
        // so the number is large enough to force growth.
        p(i % 2 ? "a" : "b").startRoutine(startsAnother(p(i % 2 ? "a" : "b")));
    }
    frames(3);
    EXPECT_EQ(Journal::count("a.end") + Journal::count("b.end"), 300u);
    EXPECT_EQ(engine().routines().size(), 0u);
}

TEST_F(Routines, AnAwaitedOperationResumesTheRoutineOnceItIsDone) {
    loadProbes();
    Flag flag;
    p("a").startRoutine(waitsFor(p("a"), flag));
    // Frames alone do not resume the routine while isDone returns false; the first frame after the
    // flag is set does.
    frames(5);
    EXPECT_THAT(notes("a"), IsEmpty());
    flag.done = true;
    engine().frame();
    EXPECT_THAT(notes("a"), ElementsAre("flag seen"));
}

} // namespace
} // namespace engine_tests
