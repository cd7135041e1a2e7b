/*
 * Builds script paths from the compiled-in folder and the unpadded level number: 7 gives
 * win_level_7.json.
 */
#include "content/LevelScripts.h"

#ifndef SNOWBOUND_SCRIPTS_DIR
#error "SNOWBOUND_SCRIPTS_DIR must name the content/scripts folder"
#endif

namespace content {

std::string levelScriptPath(int level) {
    return std::string(SNOWBOUND_SCRIPTS_DIR) + "/win_level_" + std::to_string(level) + ".json";
}

} // namespace content
