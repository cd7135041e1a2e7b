#pragma once
// The UI tween package's components, on banners and panels. A tween plays
// each time its object is shown (its enabled hook runs: the object becomes
// active with the tween enabled, or the tween is enabled on an active
// object), over `duration` real seconds, so it plays at any time scale and
// while paused:
//
// - ScaleTween grows the object's local scale from `from` (a fraction of its
//   rest scale, per axis; 0 by default) to its rest scale;
// - TransformTween slides its local position from rest + `offset` to rest.
//
// The rest pose is the one the object has when the play starts. Hidden or
// disabled mid-play, the object is put back at rest. With disableWhenDone
// the tween disables itself at the end, so it plays again only once it is
// enabled again. A duration of 0 shows the rest pose at once; a negative one
// or one that is not a number is reported, naming the tween, and read as 0.
//
// Each play is recorded: plays() counts those started, completedPlays()
// those that reached the end, lastPlayFrame() is the frame the last started.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace kits::uitween {

// Reported, naming the tween, when a play is asked of a duration it refuses.
void reportRefusedDuration(const eng::Component& tween, float duration);
// The frame's real step, which the plays advance by.
float unscaledStep();

// The clock both tweens share.
class TweenPlay {
public:
    // Starts a play; false when `duration` had to be refused.
    bool begin(float duration);
    // Advances by a real step; the progress 0..1 (linear in time).
    float advance(float realStep);
    void stop() { playing_ = false; }
    bool playing() const { return playing_; }
    float progress() const;
    int plays() const { return plays_; }
    int completedPlays() const { return completed_; }
    std::uint64_t lastPlayFrame() const { return lastFrame_; }

private:
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    bool playing_ = false;
    int plays_ = 0;
    int completed_ = 0;
    std::uint64_t lastFrame_ = 0;
};

// What both tweens share: the settings every play reads, the record of the
// plays, and the play itself over `Self`'s rest pose. `Self` gives
// `rest()` (the pose of the object now) and `show(t)` (the pose at progress t).
template <class Self> class UiTweenOf : public eng::BehaviourOf<Self> {
public:
    float duration = 0.5f;
    bool disableWhenDone = false;

    bool playing() const { return play_.playing(); }
    float progress() const { return play_.progress(); }
    int plays() const { return play_.plays(); }
    int completedPlays() const { return play_.completedPlays(); }
    std::uint64_t lastPlayFrame() const { return play_.lastPlayFrame(); }

    void onEnable() override {
        self().rest_ = self().rest();
        if (!play_.begin(duration)) {
            reportRefusedDuration(*this, duration);
        }
        self().show(play_.advance(0.0f));
    }

    void update() override {
        if (play_.playing()) {
            self().show(play_.advance(unscaledStep()));
        }
        if (!play_.playing() && disableWhenDone) {
            this->setEnabled(false);
        }
    }

    void onDisable() override {
        if (play_.playing()) {
            play_.stop();
            self().show(1.0f);
        }
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
    TweenPlay play_;
};

class ScaleTween : public UiTweenOf<ScaleTween> {
public:
    eng::Vec3 from{0.0f};

    eng::Vec3 restScale() const { return rest_; }

private:
    friend class UiTweenOf<ScaleTween>;
    eng::Vec3 rest() const;
    void show(float t);
    eng::Vec3 rest_{1.0f};
};

class TransformTween : public UiTweenOf<TransformTween> {
public:
    eng::Vec3 offset{0.0f, -100.0f, 0.0f};

    eng::Vec3 restPosition() const { return rest_; }

private:
    friend class UiTweenOf<TransformTween>;
    eng::Vec3 rest() const;
    void show(float t);
    eng::Vec3 rest_{0.0f};
};

} // namespace kits::uitween
