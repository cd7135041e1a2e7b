// Uses the core library without linking it.
#include "engine/input/Input.h"
#include "engine/core/Scene.h"
