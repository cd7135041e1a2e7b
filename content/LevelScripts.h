#pragma once
// What the autoplay pilot plays: the snow campaign's cards in unlock order
// and the recorded inputs that win each snow level from its start
// (content/scripts/win_level_N.json).
#include <string>
#include <vector>

namespace content {

// The level each card of the snow level list chooses, in unlock order, from
// the data folder in use (menus.json, "levelList"); throws BadData naming the
// field when it is wrong or holds no card.
std::vector<int> snowCampaignLevels();

// The path of the script that wins snow level `level`.
std::string levelScriptPath(int level);

} // namespace content
