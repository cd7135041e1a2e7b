#pragma once
// The level list of level group 4 (level indices 30-39).
#include "game/menus/LevelGroupSelection.h"

class MissionFourSelection : public eng::ComponentOf<MissionFourSelection, LevelGroupSelection> {
public:
    MissionFourSelection();
};
