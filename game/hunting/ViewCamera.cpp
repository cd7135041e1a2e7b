#include "game/hunting/ViewCamera.h"
