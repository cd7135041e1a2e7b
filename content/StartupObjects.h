#pragma once
// What the game keeps for the whole run, whichever scene it starts with: built
// into the persistent scene before the first scene loads.
#include "engine/core/Scene.h"

namespace content {

// "PushMessaging", holding the push-message handler; the store's addresses.
void buildStartupObjects(eng::Scene& persistent);

} // namespace content
