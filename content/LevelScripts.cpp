/*
 * Reads the snow campaign's level order from the menu data and names the recorded script for a
 * level.
 */
#include "content/LevelScripts.h"

#include "content/DataFile.h"

#ifndef SNOWBOUND_SCRIPTS_DIR
#error "SNOWBOUND_SCRIPTS_DIR must name the content/scripts folder"
#endif

namespace content {

std::vector<int> snowCampaignLevels() {
    const DataField cards = DataFile::load("menus.json").root()["levelList"]["cards"];
    if (cards.size() == 0) {
        cards.fail("the snow level list has no card to play");
    }
    std::vector<int> levels;
    for (const DataField& card : cards.elements()) {
        levels.push_back(card.wholeNumber(0, 99));
    }
    return levels;
}

// Level 7 gives win_level_7.json, without zero padding. Whether the file exists is not checked.
std::string levelScriptPath(int level) {
    return std::string(SNOWBOUND_SCRIPTS_DIR) + "/win_level_" + std::to_string(level) + ".json";
}

} // namespace content
