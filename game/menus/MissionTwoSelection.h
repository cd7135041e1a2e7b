#pragma once
// The level list of level group 2 (level indices 10-19, at most five open).
#include "game/menus/LevelGroupSelection.h"

class MissionTwoSelection : public eng::ComponentOf<MissionTwoSelection, LevelGroupSelection> {
public:
    MissionTwoSelection();
};
