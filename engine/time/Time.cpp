#include "engine/time/Time.h"

#include "engine/core/BoundState.h"

#include <algorithm>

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
void Time::setFixedDeltaTime(float step) {
    state().fixedDeltaTime = std::max(step, 1e-9f);
}
std::uint64_t Time::frameCount() {
    return state().frameCount;
}
void Time::setTargetFrameRate(int fps) {
    state().targetFrameRate = fps;
}

} // namespace eng
