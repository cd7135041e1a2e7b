// The terrain reports to the level flow through the machines.
#include "game/terrain/Ground.h"
