// A kit includes the engine, whose library it links.
#include "kits/radio/Radio.h"
#include "engine/core/Widget.h"
