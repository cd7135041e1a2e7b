#include "game/aircombat/BattleCenter.h"
