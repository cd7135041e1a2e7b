/*
 * Hands the shared level-group list its group when the component is constructed.
 */
#include "game/menus/MissionThreeSelection.h"

MissionThreeSelection::MissionThreeSelection() : ComponentOf(LevelGroups::Third) {}
