#pragma once
// Frame time and the one process-wide time scale.
#include <cstdint>

namespace eng {

struct TimeState {
    double time = 0.0;         // scaled seconds since start
    double unscaledTime = 0.0; // real seconds since start
    float deltaTime = 0.0f;    // this frame's scaled step (the physics step inside one)
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
    int targetFrameRate = -1;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup() { return unscaledTime(); }
    static float timeScale();
    static void setTimeScale(float scale);
    // The physics step length in seconds, settable at any time (also from a
    // physics-step hook: the next step takes it). Not a positive number: an
    // error, and the step stays.
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float step);
    static std::uint64_t frameCount();
    static void setTargetFrameRate(int fps);

    // The engine points the facade at its own state.
    static void bind(TimeState* state);
    static TimeState& state();
};

} // namespace eng
