#include "content/StartupObjects.h"

#include "game/flow/VantorInitial.h"

namespace content {

void buildStartupObjects(eng::Scene& persistent) {
    persistent.createObject("PushMessaging").addComponent<VantorInitial>();
}

} // namespace content
