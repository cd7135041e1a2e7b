#include "engine/time/Time.h"

#include "engine/core/BoundState.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace eng {

void Time::bind(TimeState* state) {
    BoundState<TimeState>::bind(state);
}

TimeState& Time::state() {
    return BoundState<TimeState>::get();
}

float Time::deltaTime() {
    const TimeState& s = state();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() {
    return state().unscaledDeltaTime;
}
float Time::time() {
    return static_cast<float>(state().time);
}
double Time::timeAsDouble() {
    return state().time;
}
float Time::unscaledTime() {
    return static_cast<float>(state().unscaledTime);
}
float Time::timeScale() {
    return state().timeScale;
}
void Time::setTimeScale(float scale) {
    state().timeScale = std::max(0.0f, scale);
}
float Time::fixedDeltaTime() {
    return state().fixedDeltaTime;
}
// Any positive step is taken (the engine caps the steps a frame runs, so a
// tiny one costs no more than a few steps); one that is not a positive
// number is refused and the step stays as it was.
void Time::setFixedDeltaTime(float step) {
    if (!(step > 0.0f) || !std::isfinite(step)) {
        Debug::logError("Time.setFixedDeltaTime: the step must be a positive number of seconds, "
                        "not " +
                        std::to_string(step) + "; it stays " +
                        std::to_string(state().fixedDeltaTime));
        return;
    }
    state().fixedDeltaTime = std::max(step, 1e-9f);
}
std::uint64_t Time::frameCount() {
    return state().frameCount;
}
void Time::setTargetFrameRate(int fps) {
    state().targetFrameRate = fps;
}

} // namespace eng
