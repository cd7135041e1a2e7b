// Timed calls by operation name: scaled time, order within a frame, what
// ends them and what does not.
#include "tests/engine/support/SceneTest.h"

#include "engine/core/Runtime.h"
#include "engine/time/Time.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace engine_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Tests schedule operations on probes by name, let the engine run, and read from the shared
// journal what ran and in what order.
class TimedCall : public SceneTest {
protected:
    // A scene of probes "a", "b" and "c", each on its own object.
    void loadProbes(eng::EngineSettings settings = {}) {
        load(
            [](eng::Scene& s) {
                for (const char* name : {"a", "b", "c"}) {
                    probe(s.createObject(name), name);
                }
            },
            settings);
        Journal::clear();
    }
    Probe& p(const char* name) { return *object(name).getComponent<Probe>(); }
    // The operations that ran: every journal line that is not a hook.
    static std::vector<std::string> calls() {
        std::vector<std::string> out;
        for (const std::string& line : Journal::lines()) {
            // Takes the part after the first dot, so "a.Ping" gives "Ping". In a line without a
            // dot, find returns npos, and adding 1 wraps to 0, which keeps the whole line.
            const std::string hook = line.substr(line.find('.') + 1);
            // Ping and Pong must match in full; for Say and Add a matching beginning is enough.
            if (hook == "Ping" || hook == "Pong" || hook.rfind("Say", 0) == 0 ||
                hook.rfind("Add", 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }
    // Makes a frame a third of a second long, so calls with delays up to 0.3 s come due in the
    // same frame and their order can be tested.
    static eng::EngineSettings bigSteps() {
        eng::EngineSettings s;
        s.realStep = 1.0f / 3.0f;
        return s;
    }
};

TEST_F(TimedCall, FiresAfterItsDelayInScaledTime) {
    loadProbes();
    p("a").invoke("Ping", 0.5f);
    EXPECT_TRUE(p("a").isInvoking("Ping"));
    // 0.48 s falls short of the 0.5 s delay, and 0.04 s more passes it. The call is then
    // forgotten, so isInvoking turns false.
    engine().runFor(0.48);
    EXPECT_THAT(calls(), IsEmpty());
    engine().runFor(0.04);
    EXPECT_THAT(calls(), ElementsAre("a.Ping"));
    EXPECT_FALSE(p("a").isInvoking("Ping"));

    eng::Time::setTimeScale(0.5f);
    p("a").invoke("Pong", 0.5f);
    engine().runFor(0.98);
    EXPECT_THAT(calls(), ElementsAre("a.Ping")) << "0.49 scaled seconds so far";
    engine().runFor(0.04);
    EXPECT_THAT(calls(), ElementsAre("a.Ping", "a.Pong"));
}

TEST_F(TimedCall, NothingFiresAtTimeScaleZeroUntilTimeRunsAgain) {
    loadProbes();
    p("a").invoke("Ping", 0.2f);
    eng::Time::setTimeScale(0.0f);
    // Scheduled while time stands still. Such calls wait for the first frame in which time moves,
    // even though they are due at once.
    p("b").invoke("Ping", 0.0f);
    p("c").invokeRepeating("Pong", 0.0f, 0.1f);
    engine().runFor(5.0);
    EXPECT_THAT(calls(), IsEmpty()) << "not even the calls with no delay";
    eng::Time::setTimeScale(1.0f);
    engine().frame();
    EXPECT_THAT(calls(), ElementsAre("b.Ping", "c.Pong"));
    // The repeat on "c" runs at 0, 0.1 and 0.2 s. "a" is due at 0.2 s too and was scheduled
    // earlier, so it goes before the third Pong.
    engine().runFor(0.2);
    EXPECT_THAT(calls(), ElementsAre("b.Ping", "c.Pong", "c.Pong", "a.Ping", "c.Pong"))
        << "at 0.2 s the first-scheduled call goes before the repeat";
}

TEST_F(TimedCall, SurvivesDeactivationAndDisablingOfItsBehaviour) {
    loadProbes();
    p("a").invoke("Ping", 0.1f);
    p("b").invoke("Ping", 0.1f);
    // Unlike routines, which end when their object is deactivated, timed calls stay scheduled and
    // fire on an inactive object or a disabled behaviour.
    object("a").setActive(false);
    p("b").setEnabled(false);
    engine().runFor(0.2);
    EXPECT_THAT(calls(), ElementsAre("a.Ping", "b.Ping"));
}

TEST_F(TimedCall, EndsWithTheDestructionOfItsBehaviour) {
    loadProbes();
    p("a").invoke("Ping", 0.1f);
    p("b").invoke("Ping", 0.1f);
    p("c").invokeRepeating("Ping", 0.1f, 0.1f);
    // Two ways to end a call: destroying the behaviour alone, and destroying the object that
    // carries it. The repeat on "c" must not leave an entry in the scheduler either.
    eng::destroy(p("a"));
    eng::destroy(object("c"));
    engine().runFor(1.0);
    EXPECT_THAT(calls(), ElementsAre("b.Ping"));
    EXPECT_EQ(engine().scheduler().size(), 0u);
}

TEST_F(TimedCall, EndsWithASceneLoad) {
    eng::SceneRegistry scenes;
    scenes.add("First", [](eng::Scene& s) { probe(s.createObject("a"), "old"); });
    // The second scene has an object of the same name, which shows that a pending call belongs to
    // the old probe and is not handed to a new one found by name.
    scenes.add("Second", [](eng::Scene& s) { probe(s.createObject("a"), "new"); });
    start(scenes);
    engine().frame();
    p("a").invoke("Ping", 0.2f);
    engine().loadScene("Second");
    engine().runFor(1.0);
    EXPECT_THAT(calls(), IsEmpty());
    EXPECT_FALSE(p("a").isInvoking("Ping"));
}

TEST_F(TimedCall, CallsDueInOneFrameRunByDueTimeThenBySchedulingOrder) {
    loadProbes(bigSteps());
    p("a").invoke("Ping", 0.3f);
    p("b").invoke("Ping", 0.1f);
    p("c").invoke("Ping", 0.1f);
    p("a").invoke("Pong", 0.2f);
    p("b").invoke("Pong", 0.1f);
    p("c").invoke("Pong", 0.0f);
    // All six fall within the 0.333 s frame. Pong on "c" is due at 0, then the three at 0.1 s go
    // in the order they were scheduled, then 0.2 s and 0.3 s.
    engine().frame();
    EXPECT_THAT(calls(), ElementsAre("c.Pong", "b.Ping", "c.Ping", "b.Pong", "a.Pong", "a.Ping"));
}

TEST_F(TimedCall, ManyCallsDueInOneFrameStillRunByDueTimeThenSchedulingOrder) {
    constexpr int count = 300;
    load(
        [](eng::Scene& s) {
            for (int i = 0; i < count; ++i) {
                // The objects share one name, so they are reached by their position among the
                // scene's roots, and the label carries the number. This relies on roots keeping
                // creation order.
                probe(s.createObject("p"), std::to_string(i));
            }
        },
        bigSteps());
    Journal::clear();
    std::vector<std::pair<float, int>> expected;
    for (int i = 0; i < count; ++i) {
        // Gives ten delays from 0 to 0.225 s with 30 calls on each, all shorter than one frame.
        // Call 1, for example, gets 7 / 40 = 0.175 s.
        const float delay = static_cast<float>((i * 37) % 10) / 40.0f; // ten times, many ties
        scene().roots()[static_cast<std::size_t>(i)]->getComponent<Probe>()->invoke("Ping", delay);
        expected.emplace_back(delay, i);
    }
    // Pairs compare by delay first and then by index, and the index is the scheduling order, which
    // is the order the engine has to produce.
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> order;
    for (const auto& [delay, i] : expected) {
        order.push_back(std::to_string(i) + ".Ping");
    }
    engine().frame();
    EXPECT_EQ(calls(), order);
}

TEST_F(TimedCall, ACallWithNoDelayNeverRunsInlineAndRunsAtTheNextTimedCallTurn) {
    loadProbes(withoutPhysics());
    p("a").then["update"] = [](Probe& self) {
        // Only the first update schedules the call; otherwise the second frame would add another
        // Ping to the result.
        if (++self.total == 1) {
            self.invoke("Ping", 0.0f);
            EXPECT_THAT(calls(), IsEmpty()) << "not inside invoke()";
        }
    };
    // Scheduled by a timed call: the next frame's turn, not the running one.
    p("a").then["Ping"] = [](Probe& self) {
        // Leaving this for the next frame keeps a turn finite: a call that schedules itself again
        // with no delay would otherwise never let it end.
        self.invoke("Pong", 0.0f);
    };
    engine().frame();
    EXPECT_THAT(Journal::take(),
                ElementsAre("a.update", "b.update", "c.update", "a.Ping", "a.lateUpdate",
                            "b.lateUpdate", "c.lateUpdate", "a.onGUI", "b.onGUI", "c.onGUI",
                            "a.onGUI", "b.onGUI", "c.onGUI"));
    // The journal was emptied by take(), so the Pong found now ran in this second frame.
    engine().frame();
    EXPECT_THAT(calls(), ElementsAre("a.Pong"));
}

TEST_F(TimedCall, DuplicatesByTheSameNameAreIndependent) {
    loadProbes();
    p("a").invoke("Ping", 0.1f);
    p("a").invoke("Ping", 0.1f);
    // Same name and same probe, but each invoke adds its own entry. Two fire by 0.2 s, and
    // isInvoking stays true while one is left.
    p("a").invoke("Ping", 0.3f);
    engine().runFor(0.2);
    EXPECT_THAT(calls(), ElementsAre("a.Ping", "a.Ping"));
    EXPECT_TRUE(p("a").isInvoking("Ping")) << "the later one is still pending";
    engine().runFor(0.2);
    EXPECT_THAT(calls(), ElementsAre("a.Ping", "a.Ping", "a.Ping"));
}

TEST_F(TimedCall, RepeatsAtItsIntervalUntilCancelled) {
    loadProbes();
    p("a").invokeRepeating("Ping", 0.1f, 0.25f);
    engine().runFor(1.0);
    EXPECT_EQ(Journal::count("a.Ping"), 4u) << "at 0.1, 0.35, 0.6 and 0.85 s";
    EXPECT_TRUE(p("a").isInvoking("Ping"));
    // Cancels from inside the running operation. The run at 1.1 s is the fifth, and the scheduler
    // must not queue the repeat again when it returns.
    p("a").then["Ping"] = [](Probe& self) {
        self.cancelInvoke("Ping");
    };
    engine().runFor(1.0);
    EXPECT_EQ(Journal::count("a.Ping"), 5u) << "the run that cancelled was the last";
    EXPECT_FALSE(p("a").isInvoking("Ping"));
}

TEST_F(TimedCall, CancellingByNameOrAllOfABehaviour) {
    loadProbes();
    p("a").invoke("Ping", 0.1f);
    p("a").invoke("Pong", 0.1f);
    p("a").invokeRepeating("Ping", 0.2f, 0.1f);
    p("b").invoke("Ping", 0.1f);
    p("c").invoke("Ping", 0.1f);
    p("c").invoke("Pong", 0.1f);
    // With a name, both the single call and the repeat of that name on "a" go, while its Pong and
    // the Ping on "b" stay. Without a name, everything scheduled on "c" goes.
    p("a").cancelInvoke("Ping");
    p("c").cancelInvoke();
    EXPECT_FALSE(p("a").isInvoking("Ping"));
    EXPECT_TRUE(p("a").isInvoking("Pong"));
    EXPECT_FALSE(p("c").isInvoking("Pong"));
    engine().runFor(1.0);
    EXPECT_THAT(calls(), ElementsAre("a.Pong", "b.Ping"));
}

TEST_F(TimedCall, ACancelReachesCallsAlreadyComeDueInTheRunningTurn) {
    loadProbes(bigSteps());
    // "a" repeats faster than a frame: its next run is due within this turn.
    p("a").invokeRepeating("Ping", 0.05f, 0.05f);
    // Runs at 0.3 s of a 0.333 s frame, after the Ping due at 0.05 s. The next Ping is already due
    // by then, but the cancel must still take it out.
    p("b").then["Pong"] = [this](Probe&) {
        EXPECT_TRUE(p("a").isInvoking("Ping"));
        p("a").cancelInvoke("Ping");
        EXPECT_FALSE(p("a").isInvoking("Ping"));
    };
    p("b").invoke("Pong", 0.3f);
    engine().frame();
    // Another second would show any repeat that had outlived the cancel.
    engine().runFor(1.0);
    EXPECT_THAT(calls(), ElementsAre("a.Ping", "b.Pong"));
}

TEST_F(TimedCall, AnUnknownOperationIsReportedAndNothingIsScheduled) {
    loadProbes();
    p("a").invoke("Nope", 0.1f);
    // An operation that exists but needs an argument is treated like an unknown name: reported as
    // an error, with no exception and no entry in the scheduler.
    p("a").invoke("Say", 0.1f); // takes a text: not callable by a timed call
    EXPECT_FALSE(p("a").isInvoking("Nope"));
    EXPECT_EQ(engine().scheduler().size(), 0u);
    EXPECT_THAT(errors(), ElementsAre("Probe: no operation named \"Nope\" to invoke",
                                      "Probe: no operation named \"Say\" to invoke"));
}

} // namespace
} // namespace engine_tests
