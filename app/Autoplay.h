#pragma once
// The snow campaign played by a built-in pilot (Pilot), as a player would:
// from build position 0 through the main menu, the mode list and the snow
// level list, the newest unlocked card each time, the loading bar, the
// mission won by replaying its recorded inputs (the game logic does the work:
// drives, triggers, digging, dialogs), and Next back to the list, until the
// last card is won. A store with progress resumes at its first card not yet
// won; on a store whose campaign is won it says so and plays nothing. Prints
// one line per mission and a closing table; returns 0 when the campaign ends
// won, 3 when a mission was lost or the pilot gave up (every wait is
// bounded), 2 for a file that cannot be used or a scene whose data fails its
// build (the campaign stops as that scene loads).
#include "app/GameFolders.h"
#include "app/PictureOptions.h"
#include "engine/scene/SceneRegistry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace eng {
class Preferences;
class Scene;
} // namespace eng

namespace app {

class Screenshots;

struct AutoplayOptions {
    std::string prefsFile;  // empty: a fresh store in memory
    std::string eventsFile; // empty: no events file
    GameFolders folders;
    // For tests: once this many simulated seconds have passed the process
    // kills itself, as kill -9 would.
    std::optional<double> killAt;
    // Every mission's recorded inputs played by another hand (app/Jitter),
    // from this seed mixed with the mission's level.
    std::optional<std::uint64_t> jitter;
    std::string jsonFile; // empty: no JSON line; else the campaign as one (FleetReport)
    PictureOptions pictures;
};

class Autoplay {
public:
    using StartupBuilder = std::function<void(eng::Scene& persistent)>;

    Autoplay(eng::SceneRegistry scenes, std::ostream& out, std::ostream& err,
             StartupBuilder startup = {});

    int run(const AutoplayOptions& options);

private:
    struct Played;
    // Runs the engine with the pilot until the campaign is won, a mission
    // lost or the pilot gives up.
    Played playCampaign(eng::Preferences& prefs, const AutoplayOptions& options,
                        const std::vector<int>& cards, Screenshots& shots);

    eng::SceneRegistry scenes_;
    StartupBuilder startup_;
    std::ostream& out_;
    std::ostream& err_;
};

} // namespace app
