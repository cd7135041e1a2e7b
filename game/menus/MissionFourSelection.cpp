/*
 * Binds this screen to the LevelGroups::Fourth row of data.
 */
#include "game/menus/MissionFourSelection.h"

MissionFourSelection::MissionFourSelection() : ComponentOf(LevelGroups::Fourth) {}
