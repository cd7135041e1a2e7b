// A kit reaching the game through the folder above it.
#include "../../game/flow/Level.h"
