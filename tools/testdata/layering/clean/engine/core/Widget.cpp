// Includes its own layer, from the repository top.
#include "engine/core/Widget.h"

#include <vector>
