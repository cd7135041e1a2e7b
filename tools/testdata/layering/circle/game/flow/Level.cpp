// The level flow reads the terrain.
#include "game/flow/Level.h"
#include "game/terrain/Ground.h"
