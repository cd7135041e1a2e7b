#pragma once
// The level flow a gameplay scene shares: the level play controller and its
// dialogs (with their ads), the Play and Pause buttons, the statement, timer,
// fade and hint texts, a content root per level with its time limit and
// objectives, and the intro. The numbers come from a data file under
// content/data/ with "levels" (from "firstLevel", 0 when absent) and
// "introSeconds". A scene may add levels of its own beside the file's, made
// by a rule (`LevelEntry`); every list is indexed by the level index itself,
// and an index between the levels given keeps an empty entry.
#include "content/DataFile.h"
#include "game/flow/GameDialogs.h"
#include "game/flow/GameManager1.h"
#include "game/flow/LevelManger.h"
#include "game/flow/Objectives.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class GameObject;
class Scene;
} // namespace eng

namespace content {

struct LevelFlow {
    GameManager1& manager;
    GameDialogs& dialogs;
    eng::GameObject& canvas;       // "Canvas", made here after the controller
    LevelManger* levels = nullptr; // the content roots by level index; none without rules
};

// One objective of a level made by a scene's rule: its targets are marker
// objects made under the level's content root.
struct LevelObjective {
    ObjectiveTypes type = ObjectiveTypes::Kill;
    std::vector<std::string> targets;
};

// A level made by a scene's rule rather than read from its data file.
struct LevelEntry {
    int index = 0;
    int timeLimit = 0; // whole seconds
    std::vector<LevelObjective> objectives;
};

// `moreLevels` must not take an index the data file's levels take.
LevelFlow addLevelFlow(eng::Scene& scene, eng::GameObject& camera, std::string_view dataFile,
                       std::span<const LevelEntry> moreLevels = {});
// The controller, dialogs and play controls alone, for a mode with rules of
// its own (the air battle): no level roots, timer, objectives or intro, so it
// plays whatever the current level index is.
LevelFlow addLevelFlowWithoutRules(eng::Scene& scene);
// The level indices addLevelFlow gives content roots for, in order, read and
// checked as the build reads them (BadData naming the file and the field).
std::vector<int> levelIndices(std::string_view dataFile,
                              std::span<const LevelEntry> moreLevels = {});

} // namespace content
