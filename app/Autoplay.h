#pragma once
// The snow campaign played by a built-in pilot, as a player would: from build
// position 0 through the main menu, the mode list and the snow level list,
// the newest unlocked card each time, the loading bar, the mission won by
// replaying its recorded inputs (the game logic does the work: drives,
// triggers, digging, dialogs), and Next back to the list, until all nine snow
// missions are won in their unlock order. Prints one line per mission and a
// closing table; returns 0 only when all nine were won, 3 when one was lost
// or the campaign did not finish, 2 for a file that cannot be used.
#include "app/GameFolders.h"
#include "engine/scene/SceneRegistry.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace eng {
class Scene;
}

namespace app {

struct AutoplayOptions {
    std::string prefsFile;  // empty: a fresh store in memory
    std::string eventsFile; // empty: no events file
    GameFolders folders;
};

class Autoplay {
public:
    using StartupBuilder = std::function<void(eng::Scene& persistent)>;

    Autoplay(eng::SceneRegistry scenes, std::ostream& out, std::ostream& err,
             StartupBuilder startup = {});

    int run(const AutoplayOptions& options);

    struct Mission {
        int level = -1;
        std::string statement;
        bool won = false;
        double seconds = 0.0; // simulated seconds from choosing the card to the success dialog
        int tank1 = 0;        // "Tank1" after the mission
    };

private:
    eng::SceneRegistry scenes_;
    StartupBuilder startup_;
    std::ostream& out_;
    std::ostream& err_;
};

} // namespace app
