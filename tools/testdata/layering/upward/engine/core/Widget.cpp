// The engine reaching up into the game.
#include "engine/core/Widget.h"
#include "game/flow/Level.h"
