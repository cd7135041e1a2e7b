#include "game/menus/Cube_Totator.h"
