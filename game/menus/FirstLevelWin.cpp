#include "game/menus/FirstLevelWin.h"
