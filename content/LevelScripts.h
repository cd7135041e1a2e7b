#pragma once
// The recorded inputs that win each snow level from its start
// (content/scripts/win_level_N.json), as the autoplay pilot replays them.
#include <string>

namespace content {

// The path of the script that wins snow level `level`.
std::string levelScriptPath(int level);

} // namespace content
