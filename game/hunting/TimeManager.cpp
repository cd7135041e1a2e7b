/*
 * Sets a global time scale that stays until other code changes it; nothing is timed here.
 */
#include "game/hunting/TimeManager.h"

#include "engine/time/Time.h"

void TimeManager::DoSlowmotion() {
    eng::Time::setTimeScale(SlowdownFactore);
}

const eng::Operations& TimeManager::operations() const {
    static const eng::Operations table{
        eng::operation<&TimeManager::DoSlowmotion>(),
    };
    return table;
}
