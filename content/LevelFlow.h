#pragma once
// The level flow a gameplay scene shares: the level play controller and its
// dialogs (with their ads), the Play and Pause buttons, the statement, timer,
// fade and hint texts, a content root per level with its time limit and
// objectives, and the intro. The numbers come from a data file under
// content/data/ with "levels" (from "firstLevel", 0 when absent) and
// "introSeconds".
#include "content/DataFile.h"
#include "game/flow/GameDialogs.h"
#include "game/flow/GameManager1.h"

#include <string_view>

namespace eng {
class GameObject;
class Scene;
} // namespace eng

namespace content {

struct LevelFlow {
    GameManager1& manager;
    GameDialogs& dialogs;
    eng::GameObject& canvas; // "Canvas", made here after the controller
};

LevelFlow addLevelFlow(eng::Scene& scene, eng::GameObject& camera, std::string_view dataFile);
// The controller, dialogs and play controls alone, for a mode with rules of
// its own (the air battle): no level roots, timer, objectives or intro, so it
// plays whatever the current level index is.
LevelFlow addLevelFlowWithoutRules(eng::Scene& scene);

} // namespace content
