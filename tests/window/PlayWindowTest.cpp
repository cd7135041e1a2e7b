// `snowbound play` end to end: the real executable in a window of a virtual
// X server, driven by SDL events pushed into the window's own queue.
#include "tests/window/support/PlayWindow.h"
#include "tests/app/TempDir.h"
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using app_testing::TempDir;
using e2e_support::objectAt;
using e2e_support::runSnowbound;
using nlohmann::json;
using window_testing::buttonCentre;
using window_testing::clickAt;
using window_testing::playWindow;

// Runs the real executable and judges it from outside, by exit code, error text, state dump, saved
// preferences and screenshots. Tests that need a window first ask buttonCentre, which plays the
// scene inside the test process, where a button will be; they then pass timed steps to playWindow
// and read the dump it brings back. The picture tests also start `run` and compare its files with
// the window's byte for byte, which needs equal times, inputs and sizes. The refusal tests call
// runSnowbound directly and expect exit code 2, so they need no display.
std::string playWindowBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Flattens one level, so that clickAt's array of two steps can stand beside single steps: a click,
// a throttle and a close become four steps in a row. An object is wrapped in an array first,
// because looping over it directly would visit its values and not the step itself.
json playWindowSteps(std::initializer_list<json> parts) {
    json steps = json::array();
    for (const json& part : parts) {
        for (const json& step : part.is_array() ? part : json::array({part})) {
            steps.push_back(step);
        }
    }
    return steps;
}

TEST(PlayWindow, OpensAtTheFirstScreenAndSavesThePreferencesWhenClosed) {
    // The skip has to stand in the test body, since it works by returning from the function it is
    // in.
    SNOWBOUND_SKIP_WITHOUT_DISPLAY();
    const TempDir dir;
    const auto played = playWindow(dir, json::array({{{"at", 0.5}, {"close", true}}}), {});
    // Exit codes are asserted before the dump is read, because a run that failed may have written
    // none and the dump is then null.
    ASSERT_EQ(played.finished.exitCode, 0) << played.finished.err;
    EXPECT_EQ(played.dump["scene"], "Splash");
    // The tolerance is a little more than one frame at 60 a second, about 0.017 s.
    EXPECT_NEAR(played.dump["unscaledTime"].get<double>(), 0.5, 0.02) << "closed at 0.5 s";
    // The next game on the store finds what the first screen saved.
    const auto next = e2e_support::saveStore(dir.file("prefs.db"), {}, dir);
    EXPECT_THAT(next.out, ::testing::HasSubstr("-- saved: GameId=snowbound")) << next.err;
}

TEST(PlayWindow, AClickOnTheMainMenusPlayButtonOpensTheModeList) {
    SNOWBOUND_SKIP_WITHOUT_DISPLAY();
    // The time and the size must be those of the real run: the click comes at 0.5 s, and 320 x 180
    // is playWindow's default window. A different time could find the menu laid out differently.
    const std::vector<double> play =
        buttonCentre("MainMenu_Snow", 0, "Canvas/PlayBtn", 0.5, 320, 180);
    // buttonCentre returns an empty vector when the button is not laid out, and clickAt would then
    // write a point without coordinates.
    ASSERT_EQ(play.size(), 2u) << "the menu shows its Play button";
    const TempDir dir;
    // Closing at 1.5 s leaves one second after the click for the scene to change.
    const auto played =
        playWindow(dir, playWindowSteps({clickAt(0.5, play), {{"at", 1.5}, {"close", true}}}),
                   {"--scene", "MainMenu_Snow"});
    ASSERT_EQ(played.finished.exitCode, 0) << played.finished.err;
    EXPECT_EQ(played.dump["scene"], "ModeSelection");
}

// Level 0's truck stands at z = -40 until driven: by the throttle key or the
// gamepad's right trigger, each through SDL's own queue.
TEST(PlayWindow, TheThrottleKeyOrTriggerDrivesTheTruck) {
    SNOWBOUND_SKIP_WITHOUT_DISPLAY();
    const std::vector<double> start =
        buttonCentre("Snow_GP", 0, "Canvas/PlayButton", 1.0, 320, 180);
    ASSERT_EQ(start.size(), 2u);
    // Neither input is released, so it holds from 1.1 s until the window closes at 2.0 s.
    const std::vector<json> throttles{{{"at", 1.1}, {"key down", "W"}},
                                      {{"at", 1.1}, {"pad axis", "righttrigger"}, {"value", 1}}};
    for (const json& throttle : throttles) {
        // A new folder for each run keeps the preferences and dump of the first out of the second.
        const TempDir dir;
        const auto played = playWindow(
            dir, playWindowSteps({clickAt(1.0, start), throttle, {{"at", 2.0}, {"close", true}}}),
            {"--scene", "Snow_GP", "--level", "0"});
        ASSERT_EQ(played.finished.exitCode, 0) << played.finished.err;
        const json truck = objectAt(played.dump, "Truck");
        // Index 2 is z, so from -40 the truck must have moved more than 2 units forward.
        EXPECT_GT(truck["position"][2].get<double>(), -38.0)
            << throttle << " held for 0.9 s drives it forward";
    }
}

// The window's frame is the offscreen picture of the same state: the same
// inputs to `play` (a key held) and to `run` (the axis it holds) give the
// same bytes.
TEST(PlayWindow, AWindowsFrameIsTheOffscreenPictureOfTheSameInputs) {
    SNOWBOUND_SKIP_WITHOUT_DISPLAY();
    const std::vector<double> start =
        buttonCentre("Snow_GP", 0, "Canvas/PlayButton", 1.0, 320, 180);
    ASSERT_EQ(start.size(), 2u);
    const TempDir dir;
    // The picture is taken at 1.75 s, a quarter of a second after the key goes down, so it shows a
    // truck under throttle and not just the start.
    const auto played = playWindow(
        dir,
        playWindowSteps({clickAt(1.0, start),
                         {{"at", 1.5}, {"key down", "W"}},
                         {{"at", 2.0}, {"close", true}}}),
        {"--scene", "Snow_GP", "--level", "0", "--screenshot", "1.75=" + dir.file("window.png")});
    ASSERT_EQ(played.finished.exitCode, 0) << played.finished.err;
    // Mirrors the window's steps at the same times, but names the button and the axis directly
    // instead of using a position and a key.
    const json script = json::array({{{"at", 1.0}, {"click", "Canvas/PlayButton"}},
                                     {{"at", 1.5}, {"axis", "Drive Throttle"}, {"value", 1}}});
    // The picture size has to equal the window's default 320 x 180, or the bytes could not match.
    const auto ran =
        runSnowbound({"run", "--scene", "Snow_GP", "--level", "0", "--seconds", "2", "--script",
                      dir.write("script.json", script.dump()), "--screenshot",
                      "1.75=" + dir.file("offscreen.png"), "--picture-size", "320x180"},
                     dir);
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    const std::string window = playWindowBytes(dir.file("window.png"));
    // A file that cannot be opened reads as empty, and two missing pictures would otherwise
    // compare equal.
    ASSERT_FALSE(window.empty());
    // Compared inside EXPECT_TRUE so that a failure prints the message and not the raw bytes of
    // two pictures.
    EXPECT_TRUE(window == playWindowBytes(dir.file("offscreen.png")))
        << "the window's frame differs from the offscreen picture";
}

// F1 lays the scene's controls over the window's frame, and F1 again takes
// them away: the frame is then the offscreen picture again.
TEST(PlayWindow, F1ShowsTheControlsOverTheGameUntilPressedAgain) {
    SNOWBOUND_SKIP_WITHOUT_DISPLAY();
    const TempDir dir;
    // The pictures at 0.4 s and 0.8 s fall between the two presses and after the second, with both
    // keys already up again.
    const json f1 = json::array({{{"at", 0.2}, {"key down", "F1"}},
                                 {{"at", 0.25}, {"key up", "F1"}},
                                 {{"at", 0.6}, {"key down", "F1"}},
                                 {{"at", 0.65}, {"key up", "F1"}},
                                 {{"at", 0.9}, {"close", true}}});
    const auto played =
        playWindow(dir, f1,
                   {"--scene", "MainMenu_Snow", "--screenshot", "0.4=" + dir.file("help.png"),
                    "--screenshot", "0.8=" + dir.file("after.png")});
    ASSERT_EQ(played.finished.exitCode, 0) << played.finished.err;
    // One offscreen run gives a plain picture for each of the two times, so anything that moves in
    // the menu between them does not count as a difference.
    const auto ran =
        runSnowbound({"run", "--scene", "MainMenu_Snow", "--seconds", "0.9", "--screenshot",
                      "0.4=" + dir.file("plain.png"), "--screenshot",
                      "0.8=" + dir.file("plain-after.png"), "--picture-size", "320x180"},
                     dir);
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_FALSE(playWindowBytes(dir.file("help.png")) == playWindowBytes(dir.file("plain.png")))
        << "the help shows";
    EXPECT_TRUE(playWindowBytes(dir.file("after.png")) ==
                playWindowBytes(dir.file("plain-after.png")))
        << "and is gone after F1 again";
}

TEST(PlayWindow, WithoutADisplayItSaysSoAndExitsWithTwo) {
    const TempDir dir;
    const char* display = ::getenv("DISPLAY");
    // Copied at once, because the pointer from getenv need not stay valid after the environment is
    // changed.
    const std::string kept = display != nullptr ? display : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    // The child process takes its environment from this one, so removing the variables here is
    // what leaves it without a display.
    const auto played = runSnowbound({"play", "--prefs", dir.file("prefs.db")}, dir);
    // Put back for later tests in this process. A DISPLAY that was unset or empty is left unset.
    if (!kept.empty()) {
        ::setenv("DISPLAY", kept.c_str(), 1);
    }
    EXPECT_EQ(played.exitCode, 2);
    EXPECT_THAT(played.err, ::testing::HasSubstr("snowbound play: cannot open a window: no "
                                                 "display to open a window on"));
}

// A table the window cannot use is refused before any window opens.
TEST(PlayWindow, ABadControlsTableIsRefusedNamingTheFileAndTheField) {
    struct Case {
        std::string table;
        std::string named;
    };
    // Each table has one mistake, paired with the part of the message that must point to it.
    // Binding positions count from 0.
    const std::vector<Case> cases{
        {"{", "controls.json: not JSON"},
        {R"({"default": {}, "scenes": {"Nowhere": {}}})", "scenes.Nowhere: no scene is named so"},
        {R"({"default": {"bindings": [{"key": "Nokey", "command": "help"}]}, "scenes": {}})",
         "default.bindings[0]: no key is named \"Nokey\""},
        {R"({"default": {"bindings": [{"key": "w", "command": "help"}]}, "scenes": {}})",
         "default.bindings[0]: \"w\" is reported as \"W\"; write it so"},
        {R"({"default": {}, "scenes": {"Snow_GP": {"bindings": [{"pad": "z", "axis": "A"}]}}})",
         "scenes.Snow_GP.bindings[0]: no gamepad control is named \"z\""},
    };
    for (const Case& c : cases) {
        const TempDir dir;
        // Without a recursive option this copies the folder's own files and not its subfolders.
        // The bad table then replaces controls.json, so the rest of the data stays as the game has
        // it.
        std::filesystem::copy(SNOWBOUND_SOURCE_DIR "/content/data", dir.file("data"));
        dir.write("data/controls.json", c.table);
        const auto played = runSnowbound(
            {"play", "--data", dir.file("data"), "--prefs", dir.file("prefs.db")}, dir);
        EXPECT_EQ(played.exitCode, 2) << c.table;
        EXPECT_THAT(played.err, ::testing::HasSubstr(dir.file("data/controls.json")));
        EXPECT_THAT(played.err, ::testing::HasSubstr(c.named)) << c.table;
    }
}

// The test hook's own file is checked the same way, before any window.
TEST(PlayWindow, ABadEventsScriptIsRefusedNamingTheFileAndTheStep) {
    struct Case {
        std::string script;
        std::string named;
    };
    // Steps also count from 0. The fourth script closes the window in step 0 and is still refused
    // for step 1, so the whole file is checked before any step is played.
    const std::vector<Case> cases{
        {"{}", "must hold a JSON array of steps"},
        {R"([{"key down": "W"}])", "step 0: \"at\" must be a number of seconds"},
        {R"([{"at": 1, "key down": "Nokey"}])", "step 0: \"key down\": no such name \"Nokey\""},
        {R"([{"at": 1, "close": true}, {"at": 2, "mouse down": [1]}])",
         "step 1: \"mouse down\" must be [x, y] in window pixels"},
        {R"([{"at": 1, "pad axis": "leftx", "value": 3}])",
         "step 0: \"value\" must be a number from -1 to 1"},
    };
    for (const Case& c : cases) {
        const TempDir dir;
        // write returns the file's path, which the error message must begin its complaint with.
        const std::string file = dir.write("events.json", c.script);
        const auto played =
            runSnowbound({"play", "--prefs", dir.file("prefs.db"), "--events-script", file}, dir);
        EXPECT_EQ(played.exitCode, 2) << c.script;
        EXPECT_THAT(played.err, ::testing::HasSubstr(file + ": ")) << c.script;
        EXPECT_THAT(played.err, ::testing::HasSubstr(c.named)) << c.script;
    }
}

} // namespace
