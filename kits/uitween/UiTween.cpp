/*
 * Runs the clock behind each tween and turns its progress into a scale or position. On enable, the
 * rest pose is captured before begin(), and a zero step shows the first pose; updates then feed
 * advance() real steps. Both show() functions work from the captured rest_, so steps do not
 * compound.
 */
#include "kits/uitween/UiTween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <string>

namespace kits::uitween {

void reportRefusedDuration(const eng::Component& tween, float duration) {
    eng::Debug::logError(tween.location() + ": duration " + std::to_string(duration) +
                         " makes no sense (it must be a number of 0 or more); it plays as 0");
}

float unscaledStep() {
    return eng::Time::unscaledDeltaTime();
}

// --- the clock ----------------------------------------------------------------

bool TweenPlay::begin(float duration) {
    // NaN fails this comparison too, so it is refused along with negatives.
    const bool usable = duration >= 0.0f;
    duration_ = usable ? duration : 0.0f;
    elapsed_ = 0.0f;
    playing_ = true;
    ++plays_;
    lastFrame_ = eng::Time::frameCount();
    return usable;
}

float TweenPlay::advance(float realStep) {
    if (!playing_) {
        return 1.0f;
    }
    elapsed_ += std::max(realStep, 0.0f);
    // With duration 0, the zero step made on enable already ends the play here, so the division
    // below never sees 0.
    if (elapsed_ >= duration_) {
        playing_ = false;
        ++completed_;
        return 1.0f;
    }
    return elapsed_ / duration_;
}

float TweenPlay::progress() const {
    if (!playing_) {
        return plays_ > 0 ? 1.0f : 0.0f;
    }
    return duration_ > 0.0f ? std::min(elapsed_ / duration_, 1.0f) : 1.0f;
}

// --- scale --------------------------------------------------------------------

eng::Vec3 ScaleTween::rest() const {
    return transform().localScale();
}

void ScaleTween::show(float t) {
    // With from 0.2 and t 0.5, an axis shows 0.6 of its rest scale.
    transform().setLocalScale(rest_ * (from + (eng::Vec3(1.0f) - from) * t));
}

// --- slide --------------------------------------------------------------------

eng::Vec3 TransformTween::rest() const {
    return transform().localPosition();
}

void TransformTween::show(float t) {
    transform().setLocalPosition(rest_ + offset * (1.0f - t));
}

} // namespace kits::uitween
