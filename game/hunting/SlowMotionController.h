#pragma once
// The scene's queue of slow-motion requests, served one at a time: each
// waits its delay (game time), then runs the game at its time scale for its
// freeze length in real seconds, then sets its end time scale (unless someone
// else changed the scale meanwhile), calls its callback and lets the next one
// start. During a freeze the player's ease-back of the time scale is held off.
//
// One per scene, reached through `that`. Requests made while there is none
// are refused with a warning.
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Statics.h"

#include <functional>
#include <string>
#include <vector>

// One queued request.
struct SlowMotionClass {
    std::string identifier;
    float delay = 0.0f;                 // game seconds before it starts
    float desiredFreezeDuration = 0.0f; // real seconds
    float desiredTimeScale = 1.0f;
    float desiredEndTimeScale = 1.0f;
    std::function<void()> callback; // may be empty
};

class SlowMotionController : public eng::BehaviourOf<SlowMotionController> {
public:
    static inline eng::InstanceRef<SlowMotionController> that;
    static inline bool canSlowMotion = true;
    static inline std::vector<SlowMotionClass> slowMotionList;

    static void AddSlowMotion(float pDesiredFreezeDuration, float pDesiredTimeScale);
    static void AddSlowMotion(float pDesiredFreezeDuration, float pDesiredTimeScale,
                              std::string pIdentifier);
    static void AddSlowMotion(float pDesiredFreezeDuration, float pDesiredTimeScale, float pDelay);
    static void AddSlowMotion(float pDesiredFreezeDuration, float pDesiredTimeScale,
                              std::function<void()> pCallback);
    static void AddSlowMotion(float pDesiredFreezeDuration, float pDesiredTimeScale,
                              std::function<void()> pCallback, float pDelay);
    static void AddSlowMotion(float pDesiredFreezeDuration, float pDesiredTimeScale,
                              std::function<void()> pCallback, float pDelay,
                              float pDesiredEndTimeScale);

    // Whether a freeze is running now.
    static bool freezing() { return freezing_; }
    static void resetFreeze() { freezing_ = false; }

    void awake() override;
    void onDestroy() override;

    void InitSlowMotion();

    const eng::Operations& operations() const override;

private:
    static void add(SlowMotionClass request);
    static void nextRequest();
    eng::Routine SlowMotion(SlowMotionClass request);
    void finish(const SlowMotionClass& request);

    static inline bool freezing_ = false;
};
