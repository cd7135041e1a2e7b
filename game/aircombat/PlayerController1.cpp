#include "game/aircombat/PlayerController1.h"
