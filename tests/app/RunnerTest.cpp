/*
 * Runs the application runner from start to end and judges it by its exit code, its two output
 * streams, the dump file and what test behaviours recorded. A test fills in options, often with a
 * JSON script of timed steps; the scene builder binds UI buttons to a probe's operations, so a
 * click or a named call ends as a line in a shared list, stamped with the frame. That list
 * outlives a run, so the fixture empties it before each test. The expected frame numbers rest on a
 * frame of 0.05 s: a step at 0.1 is applied in frame 2, after that frame's update.
 */
#include "app/Runner.h"

#include "tests/app/TempDir.h"
#include "tests/support/TestEngine.h"

#include "engine/app/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/state/GlobalScripts.h"
#include "kits/analytics_sdk/Analytics.h"
#include "kits/push_sdk/Messaging.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using Json = nlohmann::json;

// What the test behaviours saw, in order, across the whole run.
std::vector<std::string> seen;

// Writes lines such as "Controller: go @2". The path is that of the owning object, so both
// behaviours on the controller write under the same name, and tests that match whole lines depend
// on this format.
void note(const eng::Behaviour& who, const std::string& what) {
    seen.push_back(
        fmt::format("{}: {} @{}", who.gameObject().path(), what, eng::Time::frameCount()));
}

// A behaviour that reports its hooks, keys, push messages and named calls.
class Probe : public eng::BehaviourOf<Probe> {
public:
    void awake() override {
        // Records the level as awake finds it, which lets a test prove that the level was set
        // before the scene woke.
        note(*this, "awake at level " + std::to_string(GlobalScripts::CurrLevelIndex));
        // The callback holds a pointer to this probe, so the subscription must not outlive it;
        // onDestroy uses the stored handle to end it.
        subscription_ = kits::push_sdk::Messaging::onMessageReceived(
            [this](const kits::push_sdk::Message& m) { notePush(m); });
    }
    // The newline is deliberate: the printed log must show it escaped, on one line.
    void start() override { eng::Debug::log("started\nnow"); }
    // Three separate checks rather than a chain, because the frame in which a key goes down must
    // report both "down" and "held".
    void update() override {
        if (eng::Input::getKeyDown("P")) {
            note(*this, "P down");
        }
        if (eng::Input::getKey("P")) {
            note(*this, "P held");
        }
        if (eng::Input::getKeyUp("P")) {
            note(*this, "P up");
        }
    }
    void onApplicationQuit() override { note(*this, "quit hook"); }
    void onDestroy() override { kits::push_sdk::Messaging::unsubscribe(subscription_); }

    void Record(std::string what) { note(*this, what); }
    // One parameter of each kind a script can pass, so a single call checks the conversion of
    // whole number, float, text and flag.
    void Mix(int n, float x, std::string s, bool b) {
        note(*this, fmt::format("mix {} {} {} {}", n, x, s, b));
    }
    // The exception must end as a warning from the runner, not as the end of the run.
    void Fail() { throw std::runtime_error("probe failure"); }
    void Quit() { eng::Application::quit(); }
    void Event(std::string name) { kits::analytics_sdk::Analytics::logEvent(name); }
    void SavePref(std::string key, int value) { eng::PlayerPrefs::setInt(key, value); }

    // Scripts and buttons reach these methods by name through this table; a new method has to be
    // listed here before a step can call it. The table is static, so it is built on the first call
    // and shared by all probes.
    const eng::Operations& operations() const override {
        static const eng::Operations ops{
            eng::operation<&Probe::Record>(), eng::operation<&Probe::Mix>(),
            eng::operation<&Probe::Fail>(),   eng::operation<&Probe::Quit>(),
            eng::operation<&Probe::Event>(),  eng::operation<&Probe::SavePref>(),
        };
        return ops;
    }

private:
    void notePush(const kits::push_sdk::Message& m) {
        std::string data;
        // A comma goes before each pair but the first, as in "z=1,a=2". The pairs are not sorted,
        // so the text shows the order in which the message holds them.
        for (const auto& [k, v] : m.data) {
            data += (data.empty() ? "" : ",") + k + "=" + v;
        }
        note(*this, fmt::format("push from {} [{}] opened {}", m.from, data, m.notificationOpened));
    }
    kits::push_sdk::Messaging::Subscription subscription_ = 0;
};

// Sits before the probe on the same object, with an operation of its own.
class Other : public eng::BehaviourOf<Other> {
public:
    // A call to "Record" on the controller must look past this behaviour, which lacks that
    // operation, to the probe behind it.
    void Ping() { note(*this, "ping"); }
    const eng::Operations& operations() const override {
        static const eng::Operations ops{eng::operation<&Other::Ping>()};
        return ops;
    }
};

// Returns the button's object so that the caller can go on to lock or disable the button it has
// just bound.
eng::GameObject& addButton(eng::Scene& scene, eng::GameObject& parent, const std::string& name,
                           Probe& probe, const std::string& operation,
                           std::vector<eng::Value> args = {}) {
    eng::GameObject& object = scene.createObject(name, &parent);
    object.addComponent<eng::Button>().bind(probe, operation, std::move(args));
    return object;
}

// The order of creation matters: the dump test expects objects and components in this order, and
// the probe must exist before the buttons that are bound to it.
void buildTestScene(eng::Scene& scene) {
    eng::GameObject& controller = scene.createObject("Controller");
    controller.transform().setLocalPosition({1, 2, 3});
    controller.addComponent<Other>();
    Probe& probe = controller.addComponent<Probe>();

    eng::GameObject& canvas = scene.createObject("Canvas");
    scene.createObject("Title", &canvas).addComponent<eng::Text>().text = "Hello\nthere";
    addButton(scene, canvas, "GoButton", probe, "Record", {std::string("go")});
    // This button and the next are blocked in different ways, one by its interactable flag and one
    // by disabling the component, because the runner words the two refusals differently.
    addButton(scene, canvas, "LockedButton", probe, "Record", {std::string("locked")})
        .getComponent<eng::Button>()
        ->interactable = false;
    addButton(scene, canvas, "OffButton", probe, "Record", {std::string("off")})
        .getComponent<eng::Button>()
        ->setEnabled(false);
    addButton(scene, canvas, "QuitButton", probe, "Quit");
    scene.createObject("Volume", &canvas).addComponent<eng::Slider>().setValue(0.25f);
    eng::GameObject& panel = scene.createObject("Panel", &canvas);
    addButton(scene, panel, "OkBtn", probe, "Record", {std::string("ok")});
    // Only the panel is switched off. The button inside stays active itself but not in the
    // hierarchy, the third way for a click to be refused.
    panel.setActive(false);
}

// The order of adding gives the build positions: "Test" is 0, which is where a run from the start
// begins, and the unknown-scene message lists the names in the same order.
eng::SceneRegistry testScenes() {
    eng::SceneRegistry scenes;
    scenes.add("Test", buildTestScene);
    // Has no probe, so nothing in this scene subscribes to push messages.
    scenes.add("Second", [](eng::Scene& scene) { scene.createObject("Camera"); });
    return scenes;
}

class RunnerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list is a global, so lines from an earlier test would otherwise still be there.
        seen.clear();
    }

    // A run of "Test" at 20 frames a second, dumping to the test folder.
    app::RunOptions options(int frames, const std::string& script = {}) {
        app::RunOptions o;
        o.scene = "Test";
        o.frames = frames;
        o.dt = 0.05f;
        o.dumpFile = dir.file("dump.json");
        // With no script text the option stays unset, and the run has no script at all rather than
        // an empty one.
        if (!script.empty()) {
            o.scriptFile = dir.write("script.json", script);
        }
        return o;
    }
    // A new runner for each call, destroyed before this returns, so tests look at files once the
    // runner is gone.
    int run(const app::RunOptions& o) {
        app::Runner runner(testScenes(), out, err);
        return runner.run(o);
    }
    Json dump() const { return Json::parse(app_testing::TempDir::read(dir.file("dump.json"))); }

    // GoogleTest builds a new fixture for each test, so the folder and both streams start afresh
    // and no dump is left over from another test.
    app_testing::TempDir dir;
    std::ostringstream out;
    std::ostringstream err;
};

// Throws when the path is absent, so a missing object fails the test by name instead of giving an
// empty value to compare. The result is a copy and does not depend on the dump staying alive.
Json objectAt(const Json& dump, const std::string& path) {
    for (const Json& object : dump["objects"]) {
        if (object["path"] == path) {
            return object;
        }
    }
    throw std::runtime_error("no object " + path + " in the dump");
}

TEST_F(RunnerTest, DumpListsTheSceneObjectsInOrderWithWhatTheUiShows) {
    ASSERT_EQ(run(options(3)), 0) << err.str();
    const Json d = dump();
    EXPECT_EQ(d["scene"], "Test");
    EXPECT_EQ(d["buildIndex"], 0);
    EXPECT_EQ(d["frame"], 3);
    EXPECT_EQ(d["timeScale"], 1.0);
    // Three frames of 0.05 s. The step is a float, so the sum is compared with a tolerance.
    EXPECT_NEAR(d["time"].get<double>(), 0.15, 1e-6);

    std::vector<std::string> paths;
    for (const Json& object : d["objects"]) {
        paths.push_back(object["path"]);
    }
    // Each parent comes before its children, and siblings follow in order of creation. The
    // inactive panel and its button are listed too.
    EXPECT_THAT(paths, ElementsAre("Controller", "Canvas", "Canvas/Title", "Canvas/GoButton",
                                   "Canvas/LockedButton", "Canvas/OffButton", "Canvas/QuitButton",
                                   "Canvas/Volume", "Canvas/Panel", "Canvas/Panel/OkBtn"));

    const Json controller = objectAt(d, "Controller");
    EXPECT_EQ(controller["position"], Json::array({1.0, 2.0, 3.0}));
    EXPECT_EQ(controller["components"], Json::array({"Other", "Probe"}));
    EXPECT_FALSE(controller.contains("text"));
    EXPECT_EQ(objectAt(d, "Canvas/Title")["text"], "Hello\nthere");
    EXPECT_EQ(objectAt(d, "Canvas/GoButton")["interactable"], true);
    EXPECT_EQ(objectAt(d, "Canvas/LockedButton")["interactable"], false);
    EXPECT_EQ(objectAt(d, "Canvas/Volume")["value"], 0.25);

    const Json panel = objectAt(d, "Canvas/Panel");
    EXPECT_EQ(panel["active"], false);
    EXPECT_EQ(panel["activeInHierarchy"], false);
    const Json ok = objectAt(d, "Canvas/Panel/OkBtn");
    EXPECT_EQ(ok["active"], true);
    EXPECT_EQ(ok["activeInHierarchy"], false);

    // The level when no option sets it; the "awake at level 8" lines in other tests rest on the
    // same value.
    EXPECT_EQ(d["globals"]["CurrLevelIndex"], 8);
    EXPECT_EQ(d["globals"]["OnDrivo"], false);
    // With nothing saved or logged, the dump still has both keys, as an empty object and an empty
    // array, so a reader need not test for them.
    EXPECT_EQ(d["prefs"], Json::object());
    EXPECT_EQ(d["analytics"], Json::array());
}

// A step is followed by one at 0.2 s that shows whether the run went on.
const std::string stillRunning =
    R"({"at": 0.2, "call": "Record", "on": "Controller", "args": ["still running"]})";

struct StepCase {
    std::string step;    // the fields after "at"
    bool strict;         // --strict
    int exitCode;        // 0: taken or refused with a warning; 2: a bad step
    std::string message; // the warning line, or part of the error; empty when taken
    std::string effect;  // what the probe records when the step is taken
};

class StepTest : public RunnerTest, public ::testing::WithParamInterface<StepCase> {
protected:
    void runStep() {
        const StepCase& c = GetParam();
        // The step under test is due at 0.1 and the follow-up at 0.2. Six frames reach 0.3 s,
        // which leaves time for the follow-up to show whether the run went on.
        app::RunOptions o = options(6, R"([{"at": 0.1, )" + c.step + "}, " + stillRunning + "]");
        o.strict = c.strict;
        ASSERT_EQ(run(o), c.exitCode) << err.str();
        // Exit code 2 means the run must have ended at this step: the error names it, the
        // follow-up never ran, and the dump shows frame 2, the frame in which the step was due.
        if (c.exitCode == 2) {
            EXPECT_THAT(err.str(), HasSubstr("script \"" + o.scriptFile +
                                             "\": step 0 (at 0.1): " + c.message));
            EXPECT_THAT(seen, Not(Contains(HasSubstr("still running"))));
            EXPECT_EQ(dump()["frame"], 2) << "the run stops at the bad step";
            return;
        }
        if (c.message.empty()) {
            // A step that was taken must leave the error stream empty, so a stray warning fails
            // the case as well.
            EXPECT_EQ(err.str(), "");
            EXPECT_THAT(seen, Contains(c.effect + " @2"));
        } else {
            // Compares the whole stream, so the refusal must give exactly one warning and nothing
            // else.
            EXPECT_EQ(err.str(), "warning: step 0 (at 0.1): " + c.message + "\n");
        }
        EXPECT_THAT(seen, Contains("Controller: still running @4"));
    }
};

class ClickStepTest : public StepTest {};

TEST_P(ClickStepTest, ClicksOnlyWhatAPlayerCouldPress) {
    runStep();
    // These are the arguments bound to the three blocked buttons; none may appear, whether the
    // refusal was a warning or an error.
    for (const char* refused : {"locked", "off", "ok"}) {
        EXPECT_THAT(seen, Not(Contains(HasSubstr(refused))));
    }
}

StepCase click(const std::string& path, bool strict, int exitCode, const std::string& message,
               const std::string& effect = {}) {
    return StepCase{R"("click": ")" + path + "\"", strict, exitCode, message, effect};
}

// A blocked button is a warning by default and a bad step under strict, while a path with no
// object or no button is a bad step even without strict.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ClickStepTest,
    ::testing::Values(
        click("Canvas/GoButton", false, 0, "", "Controller: go"),
        click("Canvas/GoButton", true, 0, "", "Controller: go"),
        click("Canvas/Panel/OkBtn", false, 0, "button Canvas/Panel/OkBtn is not active"),
        click("Canvas/LockedButton", false, 0, "button Canvas/LockedButton is not interactable"),
        click("Canvas/OffButton", false, 0, "button Canvas/OffButton is disabled"),
        click("Canvas/Panel/OkBtn", true, 2,
              "button Canvas/Panel/OkBtn is not active (refused under --strict)"),
        click("Canvas/LockedButton", true, 2, "button Canvas/LockedButton is not interactable"),
        click("Canvas/OffButton", true, 2, "button Canvas/OffButton is disabled"),
        click("Canvas/Nope", false, 2, "no object at Canvas/Nope in scene Test"),
        click("Canvas/Title", false, 2, "Canvas/Title has no button")));

class CallStepTest : public StepTest {};

TEST_P(CallStepTest, CallsANamedOperationOrNamesWhyNot) {
    runStep();
}

// Strict is off in these cases, so each exit code of 2 here comes from the call itself.
StepCase call(const std::string& step, int exitCode, const std::string& message,
              const std::string& effect = {}) {
    return StepCase{step, false, exitCode, message, effect};
}

// A target may be an object's path or a behaviour's type name. An unknown target or operation, a
// wrong number of arguments or a wrong type is a bad step, but an operation that throws is just a
// warning with exit code 0. The whole number 2 is accepted where Mix takes a float.
INSTANTIATE_TEST_SUITE_P(
    Targets, CallStepTest,
    ::testing::Values(
        call(R"("call": "Mix", "on": "Controller", "args": [4, 2.5, "x", true])", 0, "",
             "Controller: mix 4 2.5 x true"),
        call(R"("call": "Mix", "on": "Probe", "args": [-1, 2, "y", false])", 0, "",
             "Controller: mix -1 2 y false"),
        call(R"("call": "Ping", "on": "Controller")", 0, "", "Controller: ping"),
        call(R"("call": "Ping", "on": "Other")", 0, "", "Controller: ping"),
        call(R"("call": "Fail", "on": "Probe")", 0, "Probe.Fail failed: probe failure"),
        call(R"("call": "Record", "on": "Nobody", "args": ["x"])", 2,
             "no object or behaviour Nobody in scene Test"),
        call(R"("call": "Record", "on": "Canvas/Title", "args": ["x"])", 2,
             "no behaviour on Canvas/Title has an operation Record"),
        call(R"("call": "Nope", "on": "Probe")", 2, "Probe has no operation Nope"),
        call(R"("call": "Mix", "on": "Probe", "args": [1])", 2,
             "Probe.Mix takes 4 arguments, not 1"),
        call(R"("call": "Record", "on": "Controller")", 2, "Probe.Record takes 1 argument, not 0"),
        call(R"("call": "Mix", "on": "Probe", "args": ["one", 1, "x", true])", 2,
             "Probe.Mix: bad argument: expected a whole number")));

TEST_F(RunnerTest, KeyStepsAreSeenByUpdateInTheFramesThatFollow) {
    // At 20 frames a second: down before frame 3, up before frame 5.
    ASSERT_EQ(run(options(6, R"([{"at": 0.1, "key": "P", "down": true},
                                 {"at": 0.2, "key": "P", "down": false}])")),
              0);
    std::vector<std::string> keys;
    for (const std::string& line : seen) {
        // Keeps the key lines and drops the rest, such as the line from awake.
        if (line.find(": P ") != std::string::npos) {
            keys.push_back(line);
        }
    }
    // The key step at 0.1 is applied after frame 2 has updated, so frame 3 is the first to see it.
    // The release at 0.2 follows frame 4 in the same way, and frame 5 reports "up" without "held".
    EXPECT_THAT(keys, ElementsAre("Controller: P down @3", "Controller: P held @3",
                                  "Controller: P held @4", "Controller: P up @5"));
}

TEST_F(RunnerTest, StepsRunOnceEachWhenDueInFileOrderAfterTheLoadingFrame) {
    ASSERT_EQ(run(options(10, R"([
        {"at": 0.3, "call": "Record", "on": "Probe", "args": ["c"]},
        {"at": 0, "call": "Record", "on": "Probe", "args": ["a"]},
        {"at": 0.1, "call": "Record", "on": "Probe", "args": ["b2"]},
        {"at": 0.06, "call": "Record", "on": "Probe", "args": ["b1"]},
        {"at": 99, "call": "Record", "on": "Probe", "args": ["never"]}])")),
              0);
    // The step at 0 waits for the loading frame, so awake comes first. Those at 0.1 and 0.06 both
    // fall due in frame 2, since frame 1 ends at 0.05, and then run in file order: b2 before b1,
    // though b1 has the earlier time.
    EXPECT_THAT(seen, ElementsAre("Controller: awake at level 8 @1", "Controller: a @1",
                                  "Controller: b2 @2", "Controller: b1 @2", "Controller: c @6"));
    // Ten frames of 0.05 s end at 0.5 s, so the step at 99 is never due. That is a warning and
    // does not change the exit code.
    EXPECT_EQ(err.str(), "warning: step 4 (at 99): not applied: the run ended at 0.500 s\n");
}

// A long script cut short names its first steps left and counts the rest,
// rather than one line per step.
TEST_F(RunnerTest, StepsLeftAtTheEndAreNamedUpToTwentyThenCounted) {
    std::string script = "[";
    // The steps fall at 90 to 114 s, far beyond the half second this run lasts, so all 25 are left
    // over.
    for (int i = 0; i < 25; ++i) {
        // Doubled braces are how fmt writes a literal brace; the comma goes before each step but
        // the first.
        script += fmt::format("{}{{\"at\": {}, \"call\": \"Record\", \"on\": \"Probe\", "
                              "\"args\": [\"x\"]}}",
                              i == 0 ? "" : ",", 90 + i);
    }
    ASSERT_EQ(run(options(10, script + "]")), 0);
    const std::string warnings = err.str();
    // Twenty named steps and one line with the count make 21. Steps are numbered from 0, so step
    // 19 is the last one named and the other five are counted.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 21) << warnings;
    EXPECT_THAT(warnings, HasSubstr("warning: step 19 (at 109): not applied"));
    EXPECT_THAT(warnings, Not(HasSubstr("step 20 (at 110)")));
    EXPECT_THAT(warnings,
                HasSubstr("warning: 5 more steps not applied: the run ended at 0.500 s\n"));
}

struct QuitCase {
    std::string name;
    std::string step;
};

class QuitTest : public RunnerTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitTest, EndsTheRunAfterThatFrameAndDumpsTheSceneAsTheQuitBegan) {
    const std::string script = R"([{"at": 0.1, )" + GetParam().step + R"(},
        {"at": 0.5, "call": "Record", "on": "Probe", "args": ["too late"]}])";
    // A hundred frames are allowed, so an end at frame 3 can only come from the quit.
    ASSERT_EQ(run(options(100, script)), 0) << err.str();
    const Json d = dump();
    // The quit is asked for in frame 2 and the run ends after frame 3, at 0.150 s. The title is
    // still in the dump, so the dump shows the scene before it was torn down.
    EXPECT_EQ(d["frame"], 3);
    EXPECT_EQ(d["scene"], "Test");
    EXPECT_EQ(objectAt(d, "Canvas/Title")["text"], "Hello\nthere");
    EXPECT_THAT(seen, Contains("Controller: quit hook @3"));
    EXPECT_THAT(seen, Not(Contains(HasSubstr("too late"))));
    EXPECT_THAT(err.str(), HasSubstr("step 1 (at 0.5): not applied: the run ended at 0.150 s"));
}

// The last argument names each instance after its case; GoogleTest needs these names to be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Quits, QuitTest,
                         ::testing::Values(QuitCase{"ScriptStep", R"("quit": true)"},
                                           QuitCase{"GameButton",
                                                    R"("click": "Canvas/QuitButton")"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(RunnerTest, LevelAndPrefsAreSetBeforeTheSceneWakes) {
    app::RunOptions o = options(2);
    o.level = 5;
    o.prefs = {{"Tank1", 3}, {"Coins", -1}};
    ASSERT_EQ(run(o), 0) << err.str();
    // The first line recorded already has level 5, so the option was applied before awake ran.
    EXPECT_EQ(seen.front(), "Controller: awake at level 5 @1");
    const Json d = dump();
    EXPECT_EQ(d["globals"]["CurrLevelIndex"], 5);
    // This JSON type sorts its keys, so the comparison checks names and values but not their
    // order.
    EXPECT_EQ(d["prefs"], (Json{{"Coins", -1}, {"Tank1", 3}}));
}

TEST_F(RunnerTest, APrefsFileIsSavedAfterARunThatDidNotQuit) {
    app::RunOptions o = options(4, R"([{"at": 0.1, "call": "SavePref", "on": "Probe",
                                         "args": ["Level2Unlocked", 1]}])");
    o.prefsFile = dir.file("prefs.db");
    o.prefs = {{"Tank1", 2}};
    ASSERT_EQ(run(o), 0) << err.str();

    // Opens the file again after the runner is gone, so the values are read back from the store.
    // One came from the options and one from a step during the run; both must have been saved
    // though nothing quit.
    const eng::Preferences::Opened reopened = eng::Preferences::openFile(o.prefsFile);
    EXPECT_EQ(reopened.problem, "");
    EXPECT_EQ(reopened.prefs->getInt("Tank1"), 2);
    EXPECT_EQ(reopened.prefs->getInt("Level2Unlocked"), 1);
}

TEST_F(RunnerTest, ABrokenPrefsFileIsReportedAndTheRunStartsWithDefaults) {
    app::RunOptions o = options(2);
    o.prefsFile = dir.write("prefs.db", "this is not a preferences store, just some text");
    // Unlike a store that cannot be opened, one with unreadable content does not stop the run: it
    // warns, starts with empty preferences and keeps the old file under a name ending in
    // ".corrupt-1".
    ASSERT_EQ(run(o), 0);
    EXPECT_THAT(err.str(), HasSubstr("warning: "));
    EXPECT_THAT(err.str(), HasSubstr("prefs.db"));
    EXPECT_EQ(dump()["prefs"], Json::object());
    EXPECT_TRUE(std::filesystem::exists(o.prefsFile + ".corrupt-1")) << err.str();
}

TEST_F(RunnerTest, PushStepsReachTheSubscribersWithTheirKeysInOrder) {
    ASSERT_EQ(run(options(4, R"([{"at": 0.1, "push": {"from": "server",
                                   "data": {"z": "1", "a": "2"}, "opened": true}}])")),
              0)
        << err.str();
    // The script gives "z" before "a", and that order must survive; a container that sorts its
    // keys would turn it round.
    EXPECT_THAT(seen, Contains("Controller: push from server [z=1,a=2] opened true @2"));
}

TEST_F(RunnerTest, AnalyticsEventsAreDumpedAndAppendedToTheEventsFile) {
    app::RunOptions o = options(4, R"([{"at": 0.1, "call": "Event", "on": "Probe",
                                         "args": ["level_started_Test"]}])");
    o.eventsFile = dir.file("events.jsonl");
    ASSERT_EQ(run(o), 0) << err.str();
    EXPECT_EQ(dump()["analytics"], Json::array({"level_started_Test"}));
    EXPECT_THAT(app_testing::TempDir::read(o.eventsFile), HasSubstr("level_started_Test"));
}

TEST_F(RunnerTest, PrintsEachLogLineWithTheScaledTimeAsItHappens) {
    ASSERT_EQ(run(options(2)), 0);
    // The message comes from start in the first frame, hence 0.050, with its newline escaped. The
    // summary follows directly, so nothing else was logged in between.
    EXPECT_THAT(out.str(), ::testing::StartsWith("0.050 info started\\nnow\n-- end: scene Test"));
}

TEST_F(RunnerTest, FromStartBeginsAtBuildPositionZero) {
    app::RunOptions o = options(1);
    // Clears the scene name set by the helper, leaving the start option as the only thing that
    // picks a scene.
    o.scene.clear();
    o.fromStart = true;
    ASSERT_EQ(run(o), 0);
    EXPECT_EQ(dump()["scene"], "Test");
}

TEST_F(RunnerTest, SecondsRunWholeFramesUntilThatMuchRealTimePassed) {
    app::RunOptions o = options(0);
    // The helper has set a frame count of 0; it must be unset so that the seconds alone decide the
    // length, here 0.5 / 0.05 = 10 frames.
    o.frames.reset();
    o.seconds = 0.5;
    ASSERT_EQ(run(o), 0);
    EXPECT_EQ(dump()["frame"], 10);
}

// Each case starts from options that would run and spoils one of them. The folder is passed in so
// that a case can write or name files there.
struct BadRun {
    std::string name;
    std::function<void(app::RunOptions&, const app_testing::TempDir&)> change;
    std::string message;
};

class BadRunTest : public RunnerTest, public ::testing::WithParamInterface<BadRun> {};

TEST_P(BadRunTest, ExitsWithTwoBeforeAnyFrame) {
    app::RunOptions o = options(5);
    GetParam().change(o, dir);
    EXPECT_EQ(run(o), 2);
    EXPECT_THAT(err.str(), HasSubstr(GetParam().message));
    // The probe records a line as soon as it wakes, so an empty list shows that the scene was
    // never loaded.
    EXPECT_THAT(seen, IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(o.dumpFile));
}

// In the bad script the first step is a valid quit at 0 and the mistake is in the second, so the
// whole script must be checked before anything runs. The preferences case puts a plain file where
// a folder is needed, so the store cannot be opened at all.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BadRunTest,
    ::testing::Values(
        BadRun{"UnknownScene", [](auto& o, auto&) { o.scene = "Nowhere"; },
               "unknown scene \"Nowhere\"; the scenes are: Test, Second"},
        BadRun{"BadScript",
               [](auto& o, auto& d) {
                   o.scriptFile = d.write("bad.json", R"([{"at": 0, "quit": true},
                                                         {"at": 2, "clock": "x"}])");
               },
               "step 1 (at 2): unknown key \"clock\""},
        BadRun{"MissingScript", [](auto& o, auto& d) { o.scriptFile = d.file("none.json"); },
               "cannot read script"},
        BadRun{"DumpInMissingFolder",
               [](auto& o, auto& d) { o.dumpFile = d.file("no/such/dump.json"); },
               "cannot write the dump to"},
        BadRun{"PrefsStoreUnderAPlainFile",
               [](auto& o, auto& d) { o.prefsFile = d.write("plain.txt", "x") + "/prefs.db"; },
               "cannot open the preferences store"},
        BadRun{"EventsFileInMissingFolder",
               [](auto& o, auto& d) { o.eventsFile = d.file("no/such/events.jsonl"); },
               "no/such/events.jsonl"}),
    [](const auto& info) { return info.param.name; });

// The device is found on Linux but not on every platform, so tests that need it skip themselves
// elsewhere.
bool haveDevFull() {
    return std::filesystem::exists("/dev/full");
}

// /dev/full opens for writing and fails every write.
TEST_F(RunnerTest, ADumpThatCannotBeWrittenAfterTheRunExitsWithTwoNamingThePath) {
    if (!haveDevFull()) {
        GTEST_SKIP() << "no /dev/full here";
    }
    app::RunOptions o = options(2);
    o.dumpFile = "/dev/full";
    // Opening the path succeeds, so the failure shows only when the dump is written, after the
    // run. The exit code must still be 2.
    EXPECT_EQ(run(o), 2);
    EXPECT_THAT(err.str(), HasSubstr("cannot write the dump to \"/dev/full\""));
    EXPECT_THAT(seen, Not(IsEmpty())) << "the run itself went ahead";
}

TEST_F(RunnerTest, EventsTheFileFailsToTakeAreStillCountedAndTheRunExitsWithTwo) {
    if (!haveDevFull()) {
        GTEST_SKIP() << "no /dev/full here";
    }
    app::RunOptions o = options(4, R"([{"at": 0.1, "call": "Event", "on": "Probe", "args": ["a"]},
                                       {"at": 0.1, "call": "Event", "on": "Probe", "args": ["b"]}])");
    // Both events are logged, but neither reaches the file. The loss must show in the error, the
    // summary and the dump, while the dump still lists the events themselves.
    o.eventsFile = "/dev/full";
    EXPECT_EQ(run(o), 2);
    EXPECT_THAT(
        err.str(),
        HasSubstr("cannot write the analytics events to \"/dev/full\": 2 events were lost"));
    EXPECT_THAT(out.str(), HasSubstr("\n-- events not written to the events file: 2\n"));
    const Json d = dump();
    EXPECT_EQ(d["analytics"], Json::array({"a", "b"}));
    EXPECT_EQ(d["eventsNotWritten"], 2);
    EXPECT_EQ(d["frame"], 4) << "the run went to its end";
}

TEST_F(RunnerTest, ABadStepStopsTheRunThereAndTheDumpAndSummaryShowThatPoint) {
    ASSERT_EQ(run(options(10, R"([
        {"at": 0.1, "call": "Record", "on": "Probe", "args": ["a"]},
        {"at": 0.2, "click": "Canvas/Nope"},
        {"at": 0.2, "call": "Record", "on": "Probe", "args": ["b"]},
        {"at": 0.3, "call": "Record", "on": "Probe", "args": ["c"]}])")),
              2);
    // The bad click is due at 0.2, in frame 4. The step after it has the same time, yet it must
    // not run once the click has failed.
    EXPECT_THAT(seen, ElementsAre("Controller: awake at level 8 @1", "Controller: a @2"));
    EXPECT_THAT(err.str(), HasSubstr("step 1 (at 0.2): no object at Canvas/Nope in scene Test\n"));
    // After a bad step the steps left over are not listed, so the error is not buried in warnings.
    EXPECT_THAT(err.str(), Not(HasSubstr("not applied")));
    EXPECT_THAT(out.str(), HasSubstr("-- end: scene Test at frame 4,"));
    EXPECT_EQ(dump()["frame"], 4);
}

// The push kit delivers to whoever subscribed; a scene with nobody
// subscribed cannot take a push, so the step is the script's mistake.
TEST_F(RunnerTest, APushThatNothingListensForIsABadStep) {
    app::RunOptions o = options(6, R"([{"at": 0.1, "push": {"from": "server"}}])");
    // Nothing here subscribes, so the push is refused in frame 2, where it falls due, and the dump
    // shows that frame.
    o.scene = "Second";
    EXPECT_EQ(run(o), 2);
    EXPECT_THAT(err.str(),
                HasSubstr("step 0 (at 0.1): nothing listens for push messages in scene Second"));
    EXPECT_EQ(dump()["frame"], 2);
}

} // namespace
