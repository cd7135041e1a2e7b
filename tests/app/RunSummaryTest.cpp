/*
 * Gives RunSummary::print the final state of a run as JSON and compares the whole printed text,
 * once for a run that ended in a scene and once for one that loaded nothing.
 */
#include "app/RunSummary.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(RunSummary, ShowsWhereTheRunEndedAndWhatIsOnScreen) {
    // ordered_json keeps keys as written, which the saved line depends on: plain json would sort
    // GameId before Tank1.
    const auto state = nlohmann::ordered_json::parse(R"({
        "scene": "Snow_GP", "buildIndex": 3, "timeScale": 0, "time": 7.5, "frame": 540,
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
    // Of the four objects just Canvas/successPanel is listed: not its root, not the button inside
    // it, not the inactive panel. Time 7.5 is padded to 7.500, while the time scale prints as a
    // bare 0.
    EXPECT_EQ(out.str(), "-- end: scene Snow_GP at frame 540, time 7.500, time scale 0\n"
                         "-- on screen: Canvas/successPanel\n"
                         "-- saved: Tank1=2, GameId=snowbound\n"
                         "-- analytics: level_started_GamePlay_Success_8\n");
}

TEST(RunSummary, SaysNoneForARunThatLoadedNothing) {
    // The scene is null rather than a string here, and each empty collection must still print its
    // line.
    const auto state = nlohmann::ordered_json::parse(
        R"({"scene": null, "timeScale": 1, "time": 0, "frame": 0, "objects": [], "prefs": {},
            "analytics": []})");
    std::ostringstream out;
    app::RunSummary::print(state, out);
    EXPECT_EQ(out.str(), "-- end: scene none at frame 0, time 0.000, time scale 1\n"
                         "-- on screen: (none)\n-- saved: (none)\n-- analytics: (none)\n");
}

} // namespace
