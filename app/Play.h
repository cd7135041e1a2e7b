#pragma once
// `snowbound play`: the game in a desktop window. The run's own frame loop
// (app/Runner.h: the same start options, the fixed real step, the closing
// save), hosted by a window that adds only the player's input (SDL events
// through the scene's controls table, content/data/controls.json) and a
// present of each frame, paced to the real step. It ends when the window is
// closed or the game quits; the preferences are saved then as a run saves
// them. Without a display, or in a build without the window, it says so and
// exits 2.
#include "app/PictureOptions.h"
#include "app/RunOptions.h"
#include "app/Runner.h"

#include <ostream>
#include <string>
#include <vector>

namespace app {

struct PlayOptions {
    RunOptions run;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // For tests: timed window events pushed into the window's own queue,
    // and pictures of the window's framebuffer (AT=FILE.png).
    std::string eventsScript;
    std::vector<Screenshot> windowShots;
    static constexpr int largestSide = largestPictureSide;
};

// The preferences file a player's game keeps: prefs.db in snowbound's
// folder of the user's data folder ($XDG_DATA_HOME, else
// ~/.local/share); empty when neither is known.
std::string defaultPrefsFile();

// Whether this build has a window.
bool playAvailable();

int play(const PlayOptions& options, eng::SceneRegistry scenes, Runner::StartupBuilder startup,
         std::ostream& out, std::ostream& err);

} // namespace app
