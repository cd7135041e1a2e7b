/*
 * Picks the group that the shared level-group list works on, at construction.
 */
#include "game/menus/MissionTwoSelection.h"

MissionTwoSelection::MissionTwoSelection() : ComponentOf(LevelGroups::Second) {}
