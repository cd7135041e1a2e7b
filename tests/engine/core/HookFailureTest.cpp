// A hook, timed call or routine that throws is logged as an error naming the
// behaviour, the hook and the object; the frame goes on.
#include "tests/engine/support/SceneTest.h"

#include "engine/app/Application.h"
#include "engine/core/Runtime.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace engine_tests {
namespace {

using ::testing::ElementsAre;

// Checks that an exception thrown by user code is turned into a logged error while the frame
// carries on. A Probe named in the scene is given an action in its `then` table that throws,
// frames are run, and the log is compared with the expected text of behaviour, hook, object and
// reason. Lifecycle and frame hooks, a repeating timed call, a thrown non-exception and an
// unassigned reference are covered.
class HookFailure : public SceneTest {};

TEST_F(HookFailure, EveryHookKindIsReportedAndTheOthersRun) {
    const char* hooks[] = {"awake",     "onEnable",   "start", "fixedUpdate",
                           "update",    "lateUpdate", "onGUI", "onApplicationQuit",
                           "onDisable", "onDestroy"};
    for (const char* hook : hooks) {
        SCOPED_TRACE(hook);
        load(
            [hook](eng::Scene& s) {
                // Bad is created before Good, so in scene order its failure comes first and Good's
                // hook shows that the pass went on.
                probe(s.createObject("Bad"), "bad").then[hook] = [hook](Probe&) {
                    throw std::runtime_error(std::string("broke in ") + hook);
                };
                probe(s.createObject("Good"), "good");
            },
            onePhysicsStepPerFrame());
        engine().frame();
        // Quitting and running one more frame brings on onApplicationQuit, onDisable and
        // onDestroy, which the loop over all hooks needs.
        eng::Application::quit();
        engine().frame();
        const std::string expected =
            "Probe." + std::string(hook) + " on 'Bad' failed: broke in " + hook;
        // At least one, not exactly one, since a hook such as update throws again in each frame.
        EXPECT_GE(log().count(expected), 1u) << expected;
        for (const char* other : hooks) {
            EXPECT_GE(Journal::count(std::string("good.") + other), 1u) << other;
            // This holds for the throwing hook too, so a Probe has to note the hook before it runs
            // the action.
            EXPECT_GE(Journal::count(std::string("bad.") + other), 1u) << other;
        }
        // One update in load() and one in each of the two frames after it.
        EXPECT_EQ(Journal::count("bad.update"), 3u) << "a failing behaviour keeps its hooks";
        // The exact count of 3 updates needs an empty Journal at the start of each pass.
        eng::Debug::sink().clear();
        Journal::clear();
    }
}

TEST_F(HookFailure, AFailingTimedCallIsReportedAndKeepsRepeating) {
    load([](eng::Scene& s) {
        Probe& bad = probe(s.createObject("Bad"), "bad");
        bad.then["Ping"] = [](Probe&) {
            throw std::logic_error("no snow");
        };
    });
    eng::Behaviour& bad = *object("Bad").getComponent<Probe>();
    bad.invokeRepeating("Ping", 0.1f, 0.1f);
    // Calls fall due at 0.1, 0.2 and 0.3 seconds; the next, at 0.4, lies beyond the 0.35 that are
    // run.
    engine().runFor(0.35);
    EXPECT_EQ(log().count("Probe.Ping on 'Bad' failed: no snow"), 3u);
}

TEST_F(HookFailure, AnythingThrownIsReported) {
    load([](eng::Scene& s) {
        probe(s.createObject("Odd"), "odd").then["update"] = [](Probe&) {
            // An int carries no what() text, so the message falls back to "unknown failure".
            throw 42;
        };
    });
    EXPECT_THAT(errors(), ElementsAre("Probe.update on 'Odd' failed: unknown failure"));
}

TEST_F(HookFailure, AMissingReferenceInAHookIsReportedWithWhatWasMissing) {
    load([](eng::Scene& s) {
        probe(s.createObject("Lonely"), "lonely").then["update"] = [](Probe&) {
            // A Ref starts out unassigned, and using it through the arrow must throw instead of
            // following a null pointer.
            eng::Ref<Probe> partner;
            partner->Ping();
        };
    });
    // Stops the test here unless there is exactly one error, because the next check indexes the
    // list.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], ::testing::HasSubstr("Probe.update on 'Lonely' failed: missing "
                                                  "reference: a Probe reference is not assigned"));
}

} // namespace
} // namespace engine_tests
