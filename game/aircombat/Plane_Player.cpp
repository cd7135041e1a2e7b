#include "game/aircombat/Plane_Player.h"
