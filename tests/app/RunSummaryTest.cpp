#include "app/RunSummary.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Both clocks: the game's stood still under the success dialog while the
// unscaled one, which script steps count in, ran on.
TEST(RunSummary, ShowsWhereTheRunEndedAndWhatIsOnScreen) {
    const auto state = nlohmann::ordered_json::parse(R"({
        "scene": "Snow_GP", "buildIndex": 3, "timeScale": 0, "time": 7.5, "unscaledTime": 9,
        "frame": 540,
        "objects": [
            {"path": "Canvas", "activeInHierarchy": true},
            {"path": "Canvas/successPanel", "activeInHierarchy": true},
            {"path": "Canvas/successPanel/ContinueBtn", "activeInHierarchy": true},
            {"path": "Canvas/failedPanel", "activeInHierarchy": false}
        ],
        "prefs": {"Tank1": 2, "GameId": "snowbound"},
        "analytics": ["level_started_GamePlay_Success_8"]
    })");
    std::ostringstream out;
    app::RunSummary::print(state, out);
    EXPECT_EQ(out.str(),
              "-- end: scene Snow_GP at frame 540, time 7.500, unscaled time 9.000, time scale 0\n"
              "-- on screen: Canvas/successPanel\n"
              "-- saved: Tank1=2, GameId=snowbound\n"
              "-- analytics: level_started_GamePlay_Success_8\n");
}

// A text switched off shows nothing, though its object is active; a button
// shows whatever its own text does.
TEST(RunSummary, LeavesOffTheScreenATextThatIsSwitchedOff) {
    const auto state = nlohmann::ordered_json::parse(R"({
        "scene": "AirCombat", "timeScale": 1, "time": 2, "frame": 120,
        "objects": [
            {"path": "Canvas/ammotext", "activeInHierarchy": true, "text": "60",
             "textEnabled": true},
            {"path": "Canvas/Reloadingtext", "activeInHierarchy": true, "text": "",
             "textEnabled": false},
            {"path": "Canvas/PauseBtn", "activeInHierarchy": true, "text": "",
             "textEnabled": false, "interactable": true},
            {"path": "Canvas/Statement", "activeInHierarchy": false, "text": "Go",
             "textEnabled": true}
        ],
        "prefs": {}, "analytics": []
    })");
    std::ostringstream out;
    app::RunSummary::print(state, out);
    EXPECT_NE(out.str().find("-- on screen: Canvas/ammotext, Canvas/PauseBtn\n"), std::string::npos)
        << out.str();
}

// A saved key or value (outside data: any text a store holds) with a
// control character prints as escapes, so it can neither break the line nor
// forge a summary line of its own.
TEST(RunSummary, PrintsControlCharactersInSavedKeysAndValuesAsEscapes) {
    nlohmann::ordered_json state = nlohmann::ordered_json::parse(
        R"({"scene": "Snow_GP", "timeScale": 1, "time": 1, "unscaledTime": 1, "frame": 60,
            "objects": []})");
    state["prefs"]["Key\n-- saved: forged"] = "x\u001b[2J";
    state["analytics"] = {"event\rline"};
    std::ostringstream out;
    app::RunSummary::print(state, out);
    EXPECT_EQ(out.str(),
              "-- end: scene Snow_GP at frame 60, time 1.000, unscaled time 1.000, time scale 1\n"
              "-- on screen: (none)\n"
              "-- saved: Key\\n-- saved: forged=x\\x1b[2J\n"
              "-- analytics: event\\rline\n");
}

TEST(RunSummary, SaysNoneForARunThatLoadedNothing) {
    const auto state = nlohmann::ordered_json::parse(
        R"({"scene": null, "timeScale": 1, "time": 0, "unscaledTime": 0, "frame": 0,
            "objects": [], "prefs": {},
            "analytics": []})");
    std::ostringstream out;
    app::RunSummary::print(state, out);
    EXPECT_EQ(out.str(),
              "-- end: scene none at frame 0, time 0.000, unscaled time 0.000, time scale 1\n"
              "-- on screen: (none)\n-- saved: (none)\n-- analytics: (none)\n");
}

} // namespace
