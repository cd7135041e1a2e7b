#pragma once
// The level list of level group 3 (level indices 20-29).
#include "game/menus/LevelGroupSelection.h"

class MissionThreeSelection : public eng::ComponentOf<MissionThreeSelection, LevelGroupSelection> {
public:
    MissionThreeSelection();
};
