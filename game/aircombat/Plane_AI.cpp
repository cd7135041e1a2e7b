#include "game/aircombat/Plane_AI.h"
