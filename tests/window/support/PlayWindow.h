#pragma once
// For the window's tests: `snowbound play` started as a player would, with
// its timed window events, and where the retained UI's buttons show in a
// window of a given size.
#include "tests/app/TempDir.h"
#include "tests/support/SnowboundProcess.h"

#include "content/BuildOrder.h"
#include "content/StartupObjects.h"
#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/input/Screen.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/UiLayout.h"
#include "game/state/GlobalScripts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

namespace window_testing {

// Why a display test cannot run here, or none.
inline std::optional<std::string> noDisplay() {
#if defined(SNOWBOUND_XVFB_RUN)
    return std::nullopt;
#else
    return std::string("xvfb-run is not installed: the window tests need a virtual display");
#endif
}

#define SNOWBOUND_SKIP_WITHOUT_DISPLAY()                                                           \
    do {                                                                                           \
        if (const auto why = window_testing::noDisplay()) {                                        \
            GTEST_SKIP() << *why;                                                                  \
        }                                                                                          \
    } while (false)

struct Played {
    e2e_support::Finished finished;
    nlohmann::json dump; // null when none was written
};

// `snowbound play` in a small window with a store of the test's own, these
// events (an EventScript's steps) and further arguments; the dump is read
// back.
inline Played playWindow(const app_testing::TempDir& dir, const nlohmann::json& events,
                         const std::vector<std::string>& more, int width = 320, int height = 180) {
#if defined(SNOWBOUND_XVFB_RUN)
    std::vector<std::string> args {
        "-a", "-s", "-screen 0 1280x720x24", SNOWBOUND_EXE, "play",
#else
    std::vector<std::string> args{"play",
#endif
            "--width", std::to_string(width), "--height", std::to_string(height), "--prefs",
            dir.file("prefs.db"), "--events-script", dir.write("events.json", events.dump()),
            "--dump", dir.file("dump.json")
    };
    args.insert(args.end(), more.begin(), more.end());
    Played played;
#if defined(SNOWBOUND_XVFB_RUN)
    // Two servers started at once can pick the same display number; the
    // one that lost starts again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        played.finished = e2e_support::runSnowbound(args, dir, SNOWBOUND_XVFB_RUN);
        if (played.finished.err.find("Xvfb failed to start") == std::string::npos) {
            break;
        }
    }
#else
    played.finished = e2e_support::runSnowbound(args, dir);
#endif
    const std::string dump = app_testing::TempDir::read(dir.file("dump.json"));
    played.dump = dump.empty() ? nlohmann::json() : nlohmann::json::parse(dump);
    return played;
}

// The centre of the button at `path` in `scene` (at `level`), in the pixels
// of a window `width` x `height`, as the game lays its UI out when an event
// at `at` seconds meets it (the frames before that time played).
inline std::vector<double> buttonCentre(const std::string& scene, int level,
                                        const std::string& path, double at, int width, int height) {
    eng::resetStatics();
    GlobalScripts::CurrLevelIndex = level;
    eng::Preferences prefs;
    eng::Engine engine(content::buildOrder(), {}, &prefs);
    engine.onStartup(content::buildStartupObjects);
    engine.loadScene(scene);
    while (engine.time().unscaledTime < at - 1e-9) {
        engine.frame();
    }
    const eng::GameObject* button = engine.activeScene()->findByPath(path);
    std::vector<double> centre;
    for (const eng::UiBox& box : eng::layOutUi({&engine.persistentScene(), engine.activeScene()})) {
        if (box.object == button && box.kind == eng::UiBox::Kind::Button) {
            centre = {(box.rect.x + box.rect.width / 2) * width / eng::Screen::width(),
                      (box.rect.y + box.rect.height / 2) * height / eng::Screen::height()};
        }
    }
    eng::resetStatics();
    return centre;
}

// A press and release of the primary mouse button at a point.
inline nlohmann::json clickAt(double at, const std::vector<double>& point) {
    return nlohmann::json::array(
        {{{"at", at}, {"mouse down", point}}, {{"at", at}, {"mouse up", point}}});
}

} // namespace window_testing
