#pragma once
// Asks the scene's slow-motion queue, before its first frame, for one slow
// motion: after `delay` game seconds, `desiredTimeScale` for
// `desiredFreezeDuration` real seconds, then normal speed.
#include "engine/core/Behaviour.h"

#include <functional>
#include <string>

class ApplyingSlowMotion : public eng::BehaviourOf<ApplyingSlowMotion> {
public:
    std::string identifier;
    float delay = 1.0f;
    float desiredFreezeDuration = 5.0f;
    float desiredTimeScale = 0.5f;
    float desiredEndTimeScale = 1.0f; // not handed on
    std::function<void()> callback;   // not handed on

    void start() override;
};
