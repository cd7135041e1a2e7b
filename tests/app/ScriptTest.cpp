/*
 * Checks how script text becomes a list of typed steps, and what is said when the text is refused.
 * The refusal cases are tables of text and message part that all run through one parameterized
 * test, which parses the text and searches the error's message. The tests after them parse valid
 * scripts and take each step's action out of its variant to compare the fields. The last tests go
 * through files on disk, where a size limit and failures to read come in before any parsing. The
 * tests share no state, so they can run in any order.
 */
#include "app/Script.h"

#include "tests/app/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

using app::Script;
using ::testing::HasSubstr;

// One refused script, as a row of the tables below. The expected part is matched as a substring,
// so a row may give just the words that set its fault apart and leave out the file name, which the
// test checks for every row.
struct BadScript {
    std::string text;
    std::string expected; // part of the message: the step, its time, what is wrong
};

// Holds no state of its own; it exists so that several named tables can feed the same test body.
class BadScriptTest : public ::testing::TestWithParam<BadScript> {};

// Only Script::Error is caught. An exception of another type leaves the test body and gtest
// reports it as a failure, so each row also checks the type of the error.
TEST_P(BadScriptTest, IsRefusedWithAMessageNamingTheFault) {
    try {
        Script::parse(GetParam().text, "s.json");
        // FAIL() returns from the test here, so an accepted text is reported with its content and
        // the message checks are not reached.
        FAIL() << "accepted: " << GetParam().text;
    } catch (const Script::Error& error) {
        // The name handed to parse must come back in quotes, whatever the fault and whether or not
        // a step can be named.
        EXPECT_THAT(error.what(), HasSubstr("\"s.json\""));
        EXPECT_THAT(error.what(), HasSubstr(GetParam().expected));
    }
}

INSTANTIATE_TEST_SUITE_P(
    NotAListOfSteps, BadScriptTest,
    ::testing::Values(BadScript{"", "is not valid JSON: parse error at line 1, column 1"},
                      BadScript{"[\n {\"at\": 1,}\n]", "parse error at line 2, column 11"},
                      BadScript{"[{\"at\": 1, \"click\": \"\\uD800\"}]", "parse error"},
                      BadScript{"[{\"at\": 1e400, \"quit\": true}]", "number overflow"},
                      BadScript{"{\"at\": 1}", "expected an array of steps, found an object"},
                      BadScript{"[{\"at\": 0, \"quit\": true}, 1]",
                                "step 1: expected an object, found 1"}));

// A message gives the step's time only once "at" has been read as valid: a missing or wrong "at"
// gives "step 0:", a later fault "step 0 (at 1):". A misspelt action is reported as an unknown
// key, not as a missing action. In the raw strings \n is a JSON escape, so the key really holds a
// line break, and the message must show it escaped again to stay on one line.
INSTANTIATE_TEST_SUITE_P(
    StepShape, BadScriptTest,
    ::testing::Values(
        BadScript{R"([{"click": "A"}])", "step 0: missing \"at\""},
        BadScript{R"([{"at": "1", "click": "A"}])",
                  "step 0: \"at\" must be a number of seconds, found \"1\""},
        BadScript{R"([{"at": -1, "click": "A"}])", "\"at\" must be 0 or more seconds, found -1"},
        BadScript{R"([{"at": 1}])", "step 0 (at 1): no action (expected one of click, call"},
        BadScript{R"([{"at": 1, "click": "A", "call": "B", "on": "C"}])",
                  "more than one action (click and call)"},
        BadScript{R"([{"at": 1, "clik": "A"}])", "step 0 (at 1): unknown key \"clik\""},
        BadScript{R"([{"at": 1, "click": "A", "on": "B"}])", "unknown key \"on\" in a click step"},
        BadScript{R"([{"at": 1, "cl\nick": "A"}])", "unknown key \"cl\\nick\""},
        BadScript{R"([{"at": 1, "at": 2, "quit": true}])",
                  "step 0: key \"at\" appears twice in one object"},
        BadScript{R"([{"at": 0, "quit": true},
                      {"at": 1, "push": {"data": {"k": "1", "k": "2"}}}])",
                  "step 1: key \"k\" appears twice"}));

// A key is checked against the other keys of its own object, at any depth;
// the step that holds it is named.
std::string pushDataWith(std::size_t keys, const std::string& last) {
    // Every generated pair ends in a comma, so the text is valid JSON only because one more key
    // always follows.
    std::string data;
    // Makes the keys k0 up to k(keys - 1). With 40 keys, passing "k0" as the last repeats the
    // first of them and "k39" repeats the one just before it; either way the object has 41
    // entries.
    for (std::size_t i = 0; i < keys; ++i) {
        data += "\"k" + std::to_string(i) + "\": \"v\", ";
    }
    // Two harmless steps come first so that the fault lies in step 2, which shows that the step is
    // counted and not just reported as the first.
    return R"([{"at": 0, "quit": true}, {"at": 0, "quit": true},
               {"at": 1, "push": {"data": {)" +
           data + "\"" + last + R"(": "v"}}}])";
}

// In the first row the twin comes after a nested object has closed, so the outer object's keys
// must still be known then. In the second, the "a" inside "b" is no twin, but the later "a" beside
// "b" is. Several rows have other faults too, such as an object among the args or an unknown key,
// and the repeated key is the one reported. A repeat in a top-level object belongs to no step, so
// the message has just the file name before it.
INSTANTIATE_TEST_SUITE_P(
    KeysNamedTwice, BadScriptTest,
    ::testing::Values(
        BadScript{R"([{"at": 1, "push": {"from": "a", "data": {"x": "1"}, "from": "b"}}])",
                  "step 0: key \"from\" appears twice in one object"},
        BadScript{
            R"([{"at": 1, "call": "A", "on": "B", "args": [{"a": 1, "b": {"a": 2}, "a": 3}]}])",
            "step 0: key \"a\" appears twice"},
        BadScript{R"([{"at": 1, "quit": true}, {"at": 2, "a\nb": 1, "a\nb": 2}])",
                  "step 1: key \"a\\nb\" appears twice"},
        // Past the size where an object's keys get an index of their own.
        BadScript{pushDataWith(40, "k0"), "step 2: key \"k0\" appears twice"},
        BadScript{pushDataWith(40, "k39"), "step 2: key \"k39\" appears twice"},
        BadScript{R"({"at": 1, "at": 2})", "\"s.json\": key \"at\" appears twice"}));

// The outer list counts as the first level, so 65 brackets are one too many. The second text never
// closes its brackets, yet the depth is what gets reported: the limit has to apply while reading,
// before the end of the text is reached.
INSTANTIATE_TEST_SUITE_P(
    Nesting, BadScriptTest,
    ::testing::Values(BadScript{std::string(65, '[') + std::string(65, ']'),
                                "step 0: arrays and objects nest deeper than 64 levels"},
                      BadScript{"[{\"at\": 1, \"quit\": true}, " + std::string(70, '['),
                                "step 1: arrays and objects nest deeper than 64 levels"},
                      // At the limit the text is read, and its step refused.
                      BadScript{std::string(64, '[') + std::string(64, ']'),
                                "step 0: expected an object, found an array"}));

// Faults inside one action's own fields, with at least a row for each kind of action. Numbers in
// args are held to the type they become: 3000000000 is above the 32-bit maximum of 2147483647, and
// 1e39 is above the largest float, about 3.4e38. A flag that can only mean one thing, such as
// "quit" or "shoot", is refused when false instead of being ignored. For an aim, "body" alone does
// not say what to aim at, so it gets the general message about the form of an aim.
INSTANTIATE_TEST_SUITE_P(
    ActionFields, BadScriptTest,
    ::testing::Values(
        BadScript{R"([{"at": 0, "quit": true}, {"at": 2.5, "click": 3}])",
                  "step 1 (at 2.5): \"click\" must be a text, found 3"},
        BadScript{R"([{"at": 1, "click": ""}])", "\"click\" must not be empty"},
        BadScript{R"([{"at": 1, "call": "StartGame"}])", "missing \"on\""},
        BadScript{R"([{"at": 1, "call": "StartGame", "on": null}])",
                  "\"on\" must be a text, found null"},
        BadScript{R"([{"at": 1, "call": "A", "on": "B", "args": {"x": 1}}])",
                  "\"args\" must be an array, found an object"},
        BadScript{R"([{"at": 1, "call": "A", "on": "B", "args": [1, [2]]}])",
                  "args[1] must be true, false, a number or a text, found an array"},
        BadScript{R"([{"at": 1, "call": "A", "on": "B", "args": [{"x": 1}]}])",
                  "args[0] must be true, false, a number or a text, found an object"},
        BadScript{R"([{"at": 1, "call": "A", "on": "B", "args": [null]}])", "found null"},
        BadScript{R"([{"at": 1, "call": "A", "on": "B", "args": [3000000000]}])",
                  "args[0] is out of the range of a whole number: 3000000000"},
        BadScript{R"([{"at": 1, "call": "A", "on": "B", "args": [-3000000000]}])",
                  "out of the range of a whole number"},
        BadScript{R"([{"at": 1, "call": "A", "on": "B", "args": [1e39]}])",
                  "args[0] is out of the range of a number"},
        BadScript{R"([{"at": 1, "key": "P"}])", "missing \"down\""},
        BadScript{R"([{"at": 1, "key": "P", "down": "yes"}])",
                  "\"down\" must be true or false, found \"yes\""},
        BadScript{R"([{"at": 1, "quit": false}])", "\"quit\" must be true"},
        BadScript{R"([{"at": 1, "quit": 1}])", "\"quit\" must be true or false, found 1"},
        BadScript{R"([{"at": 1, "push": "hello"}])", "\"push\" must be an object, found \"hello\""},
        BadScript{R"([{"at": 1, "push": {"from": 7}}])", "push \"from\" must be a text"},
        BadScript{R"([{"at": 1, "push": {"data": ["a"]}}])", "push \"data\" must be an object"},
        BadScript{R"([{"at": 1, "push": {"data": {"k": 1}}}])",
                  "push data \"k\" must be a text, found 1"},
        BadScript{R"([{"at": 1, "push": {"opened": "yes"}}])",
                  "push \"opened\" must be true or false"},
        BadScript{R"([{"at": 1, "push": {"to": "me"}}])", "unknown key \"to\" in \"push\""},
        BadScript{R"([{"at": 1, "touch": {"x": 1}}])", "\"touch\" must be a list of touches"},
        BadScript{R"([{"at": 1, "touch": [{"x": 1}]}])", "touch \"y\" must be a number of pixels"},
        BadScript{R"([{"at": 1, "touch": [{"x": 1, "y": 2, "phase": "held"}]}])",
                  "touch \"phase\" must be began, moved, stationary, ended or canceled"},
        BadScript{R"([{"at": 1, "touch": [{"x": 1, "y": 2, "finger": 0},
                                          {"x": 3, "y": 4, "finger": 0}]}])",
                  "two touches of finger 0"},
        BadScript{R"([{"at": 1, "touch": [{"x": 1, "y": 2, "size": 3}]}])",
                  "unknown key \"size\" in a touch"},
        BadScript{R"([{"at": 1, "aim": 3}])", "\"aim\" must be an object's path or"},
        BadScript{R"([{"at": 1, "aim": {"nearest": "CharacterDamage", "part": "Head"}}])",
                  "unknown key \"part\" in \"aim\""},
        BadScript{R"([{"at": 1, "aim": {"nearest": "CharacterDamage", "body": "yes"}}])",
                  "aim \"body\" must be true or false, found \"yes\""},
        BadScript{R"([{"at": 1, "aim": {"nearest": "CharacterDamage", "child": "STAG_ Head",
                                        "body": true}}])",
                  "aim takes a \"child\" or \"body\": true, not both"},
        BadScript{R"([{"at": 1, "aim": {"body": true}}])", "\"aim\" must be an object's path or"},
        BadScript{R"([{"at": 1, "shoot": false}])", "\"shoot\" must be true"},
        BadScript{R"([{"at": 1, "button": "xbox y button"}])", "missing \"down\""},
        BadScript{R"([{"at": 1, "pointer": {"x": 1, "y": 2, "down": 1}}])",
                  "pointer \"down\" must be true or false"},
        BadScript{R"([{"at": 1, "pointer": {"x": 1}}])", "pointer \"y\" must be a number"}));

// A refusal shows the value it refused as the script wrote it (a long text
// cut short), so the reader need not hunt for it in the file.
INSTANTIATE_TEST_SUITE_P(
    ValuesShown, BadScriptTest,
    ::testing::Values(
        BadScript{R"([{"at": 1, "axis": "Horizontal", "value": 2}])",
                  "step 0 (at 1): \"value\" must be a number from -1 to 1, found 2"},
        BadScript{R"([{"at": 1, "axis": "Horizontal", "value": -1.5}])", "found -1.5"},
        BadScript{R"([{"at": 1, "axis": "Horizontal", "value": "full"}])", "found \"full\""},
        BadScript{R"([{"at": 1, "axis": "Horizontal", "value": 1, "source": "Controls"}])",
                  "\"source\" must be \"controls\" or \"input\", found \"Controls\""},
        BadScript{R"([{"at": 1, "touch": [{"x": 200000, "y": 2}]}])",
                  "touch \"x\" must be a number of pixels within ±100000, found 200000"},
        BadScript{R"([{"at": 1, "touch": [{"x": 1}]}])", "found nothing"},
        BadScript{R"([{"at": 1, "touch": [3]}])",
                  "touch 0 must be an object with x, y and phase, found 3"},
        BadScript{R"([{"at": 1, "touch": [{"x": 1, "y": 2, "finger": 100}]}])",
                  "touch \"finger\" must be a whole number from 0 to 99, found 100"},
        BadScript{R"([{"at": 1, "touch": [{"x": 1, "y": 2, "finger": 1.5}]}])", "found 1.5"},
        BadScript{R"([{"at": 1, "pointer": {"x": 1, "y": true}}])",
                  "pointer \"y\" must be a number of pixels within ±100000, found true"},
        BadScript{R"([{"at": 1, "click": "A", "waits": 0}])",
                  "\"waits\" must be a number of seconds above 0 (the longest wait for the "
                  "button), found 0"},
        BadScript{R"([{"at": ")" + std::string(100, 'x') + R"(", "quit": true}])",
                  "found \"" + std::string(40, 'x') + "\"... (a text of 100 bytes)"}));

// The times are deliberately out of order (4, 0, 2.5, 1 and so on): parsing must keep the order of
// the file and not sort by time. std::get throws if a step holds another kind of action, which
// fails the test at that step.
TEST(ScriptTest, ReadsEachKindOfStepInFileOrder) {
    // Two steps use the same kind of action in several places, once with its optional fields and
    // once without, so that the defaults are checked next to the given values.
    const Script script = Script::parse(R"([
        {"at": 4, "quit": true},
        {"at": 0, "click": "Canvas/PlayButton"},
        {"at": 2.5, "call": "OnFailAfter", "on": "GameManager1", "args": [true, -3, 1.5, 2.0, "x"]},
        {"at": 1, "key": "P", "down": false},
        {"at": 3, "push": {"from": "server", "data": {"z": "1", "a": "2"}, "opened": true}},
        {"at": 5, "call": "StartGame", "on": "Canvas/PlayButton"},
        {"at": 6, "push": {}},
        {"at": 7, "touch": [{"x": 10, "y": 20, "phase": "moved"}, {"x": 5, "y": 6, "finger": 4}]},
        {"at": 8, "aim": {"nearest": "CharacterDamage", "child": "STAG_ Head"}},
        {"at": 9, "aim": "Deer/Head"},
        {"at": 10, "shoot": true},
        {"at": 11, "button": "xbox y button", "down": true},
        {"at": 12, "pointer": {"x": 128, "y": 64, "down": true}},
        {"at": 13, "pointer": {"x": 3, "y": 4}}
    ])",
                                        "s.json");
    const auto& steps = script.steps();
    // An assertion that stops the test, since the lines below index the steps up to 13.
    ASSERT_EQ(steps.size(), 14u);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // The index is the place in the file, the same number that the error messages give as
        // "step N".
        EXPECT_EQ(steps[i].index, i);
    }
    EXPECT_DOUBLE_EQ(steps[0].at, 4.0);
    EXPECT_TRUE(std::holds_alternative<app::QuitAction>(steps[0].action));

    EXPECT_EQ(std::get<app::ClickAction>(steps[1].action).path, "Canvas/PlayButton");

    const auto& call = std::get<app::CallAction>(steps[2].action);
    EXPECT_DOUBLE_EQ(steps[2].at, 2.5);
    EXPECT_EQ(call.operation, "OnFailAfter");
    EXPECT_EQ(call.target, "GameManager1");
    // How a number is written decides its type: -3 is expected as a whole number, while 2.0 is
    // expected as a float although its value is whole.
    EXPECT_EQ(call.args, (std::vector<eng::Value>{true, -3, 1.5f, 2.0f, std::string("x")}));

    const auto& key = std::get<app::KeyAction>(steps[3].action);
    EXPECT_EQ(key.key, "P");
    EXPECT_FALSE(key.down);

    const auto& push = std::get<app::PushAction>(steps[4].action).message;
    EXPECT_EQ(push.from, "server");
    EXPECT_TRUE(push.notificationOpened);
    using Data = std::vector<std::pair<std::string, std::string>>;
    // "z" is sent before "a", so a container sorted by key would give the pairs the other way
    // round and fail here.
    EXPECT_EQ(push.data, (Data{{"z", "1"}, {"a", "2"}})) << "the sender's key order";

    // Leaving out "args" means a call with no arguments, whereas leaving out "on" is refused.
    EXPECT_TRUE(std::get<app::CallAction>(steps[5].action).args.empty());
    // An empty push object is valid: each field is optional and falls back to an empty text, no
    // data and not opened.
    const auto& empty = std::get<app::PushAction>(steps[6].action).message;
    EXPECT_EQ(empty.from, "");
    EXPECT_TRUE(empty.data.empty());
    EXPECT_FALSE(empty.notificationOpened);

    const auto& touches = std::get<app::TouchAction>(steps[7].action).touches;
    ASSERT_EQ(touches.size(), 2u);
    // The first touch names no finger and gets 0. Two touches without a finger would therefore
    // clash, which is why the second one gives its own.
    EXPECT_EQ(touches[0].fingerId, 0);
    EXPECT_EQ(touches[0].position, eng::Vec2(10.0f, 20.0f));
    EXPECT_EQ(touches[0].phase, eng::TouchPhase::Moved);
    EXPECT_EQ(touches[1].fingerId, 4);
    EXPECT_EQ(touches[1].phase, eng::TouchPhase::Began) << "a touch begins when no phase is given";
    const auto& nearest = std::get<app::AimAction>(steps[8].action);
    EXPECT_EQ(nearest.nearest, "CharacterDamage");
    EXPECT_EQ(nearest.child, "STAG_ Head");
    // An aim written as a plain text is a path, while the object form fills the class to look for.
    EXPECT_EQ(std::get<app::AimAction>(steps[9].action).path, "Deer/Head");
    EXPECT_TRUE(std::holds_alternative<app::ShootAction>(steps[10].action));
    const auto& button = std::get<app::ButtonAction>(steps[11].action);
    EXPECT_EQ(button.button, "xbox y button");
    EXPECT_TRUE(button.down);
    const auto& press = std::get<app::PointerAction>(steps[12].action);
    EXPECT_EQ(press.position, eng::Vec2(128.0f, 64.0f));
    // "down" is an optional, and this comparison holds only if it is both present and true.
    EXPECT_EQ(press.down, true);
    EXPECT_FALSE(std::get<app::PointerAction>(steps[13].action).down.has_value())
        << "a move alone leaves the button as it is";
}

// "body" and "child" exclude each other, so an aim at the body must leave the child empty.
TEST(ScriptTest, AnAimAtTheBodyNamesTheClassAndNoPart) {
    const Script script = Script::parse(R"([
        {"at": 1, "aim": {"nearest": "CharacterDamage", "body": true}},
        {"at": 2, "aim": {"nearest": "CharacterDamage", "body": false}}
    ])",
                                        "s.json");
    const auto& body = std::get<app::AimAction>(script.steps()[0].action);
    EXPECT_EQ(body.nearest, "CharacterDamage");
    EXPECT_TRUE(body.body);
    EXPECT_EQ(body.child, "");
    EXPECT_FALSE(std::get<app::AimAction>(script.steps()[1].action).body)
        << "false is the object's position, as without the key";
}

// The same key in sibling objects, or at another depth than its twin, is no
// key named twice; a large object keeps the sender's order.
TEST(ScriptTest, AKeyMayRecurInOtherObjects) {
    // Forty keys, the same number that pushDataWith uses to get past the small-object size, so the
    // check for repeats is also run here on a large object that has none.
    std::string many;
    for (int i = 39; i >= 0; --i) {
        // Counts down from k39 to k0, so that the sent order differs from both numeric and
        // alphabetical order. The comma is left out after k0, as JSON allows none before the
        // closing brace.
        many += "\"k" + std::to_string(i) + "\": \"" + std::to_string(i) + (i > 0 ? "\", " : "\"");
    }
    // In the first step "from" and "opened" appear both as fields of the push and as keys of its
    // data. They belong to different objects, so neither is a repeat. The second step does the
    // same with "x" and "y" in sibling touches.
    const Script script = Script::parse(R"([
        {"at": 1, "push": {"from": "x", "data": {"from": "y", "opened": "z"}, "opened": true}},
        {"at": 2, "touch": [{"x": 1, "y": 2}, {"x": 3, "y": 4, "finger": 5}]},
        {"at": 3, "push": {"data": {)" + many +
                                            R"(}}}])",
                                        "s.json");
    ASSERT_EQ(script.steps().size(), 3u);
    const auto& nested = std::get<app::PushAction>(script.steps()[0].action).message;
    // The push's own "from" must not be overwritten by the one in its data.
    EXPECT_EQ(nested.from, "x");
    ASSERT_EQ(nested.data.size(), 2u);
    EXPECT_EQ(nested.data[0], (std::pair<std::string, std::string>{"from", "y"}));
    EXPECT_EQ(std::get<app::TouchAction>(script.steps()[1].action).touches.size(), 2u);
    const auto& large = std::get<app::PushAction>(script.steps()[2].action).message.data;
    ASSERT_EQ(large.size(), 40u);
    // The first and last keys show that the order was kept, since sorting would put k0 at the
    // front.
    EXPECT_EQ(large.front().first, "k39");
    EXPECT_EQ(large.back().first, "k0");
}

// A list without steps is valid, unlike the empty text, which is refused as invalid JSON. The
// spaces inside and around the brackets are ignored.
TEST(ScriptTest, AnEmptyListIsAScriptWithNoSteps) {
    EXPECT_TRUE(Script::parse(" [ ] ", "s.json").steps().empty());
}

TEST(ScriptTest, LoadNamesAFileThatCannotBeRead) {
    const app_testing::TempDir dir;
    // Each row fails at reading, not parsing. The huge file holds a valid empty list of maxBytes +
    // 2 bytes, so its size is the sole reason to refuse it. For the endless device the limit must
    // be applied to the bytes actually read, as the size it reports would pass.
    const struct {
        std::string path;
        std::string expected;
    } cases[] = {
        {dir.file("missing.json"), "No such file"},
        {dir.file("."), "it is a folder"},
        {dir.write("huge.json", "[" + std::string(Script::maxBytes, ' ') + "]"),
         "it is larger than 16 MiB"},
        {"/dev/zero", "it is larger than 16 MiB"}, // endless, and size 0 to stat
    };
    for (const auto& c : cases) {
        try {
            Script::load(c.path);
            FAIL() << c.path;
        } catch (const Script::Error& error) {
            // The path must be shown whole and in quotes after the same opening words for each
            // cause; the cause itself is checked separately.
            EXPECT_THAT(error.what(), HasSubstr("cannot read script \"" + c.path + "\""));
            EXPECT_THAT(error.what(), HasSubstr(c.expected));
        }
    }
}

// Together with the file two bytes over the limit in the test above, this pins the limit as
// inclusive.
TEST(ScriptTest, LoadReadsAFileOfExactlyTheLargestSize) {
    const app_testing::TempDir dir;
    const std::string steps = R"([{"at": 1, "quit": true}])";
    // The script takes 25 bytes and spaces fill the rest up to maxBytes. Trailing spaces mean
    // nothing in JSON, so the one step must still be read.
    const std::string path =
        dir.write("full.json", steps + std::string(Script::maxBytes - steps.size(), ' '));
    EXPECT_EQ(Script::load(path).steps().size(), 1u);
}

// A loaded file's path takes the place that the name argument has in parse.
TEST(ScriptTest, LoadReadsTheFileAndNamesItInErrors) {
    const app_testing::TempDir dir;
    const std::string good = dir.write("good.json", R"([{"at": 1, "quit": true}])");
    EXPECT_EQ(Script::load(good).steps().size(), 1u);

    // The step is valid but for the extra "x", so the error comes from parsing a file that was
    // read without trouble.
    const std::string bad = dir.write("bad.json", R"([{"at": 1, "quit": true, "x": 1}])");
    try {
        Script::load(bad);
        FAIL();
    } catch (const Script::Error& error) {
        // The path stands directly before the step, so the reader gets file, step, time and fault
        // in one message.
        EXPECT_THAT(error.what(), HasSubstr("\"" + bad + "\": step 0 (at 1): unknown key \"x\""));
    }
}

} // namespace
