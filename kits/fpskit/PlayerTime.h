#pragma once
// The player's hold on the one global time scale: bullet-time, pause, and the
// ease back to normal speed after anything slowed the game down.
//
// - startBulletTime(seconds): the game runs at bulletTimeScale for that many
//   real seconds (a later call extends it, never shortens it), then eases
//   back. The seconds run only while the game is not paused.
// - setPaused(true) stops the game (time scale 0) and remembers the scale it
//   stopped; setPaused(false) restores it (1 if it was 0).
// - Each frame, while no bullet-time runs, a time scale above 0 and below 1
//   (left by the bullet-follow camera's end at 0.2, by a bullet-time, ...)
//   rises toward 1 by easeBackRate per real second until it is 1. A scale of
//   0 is a pause and is never eased; nor is anything touched while the hold
//   is set: the game holds it while it runs a slow-motion of its own (a
//   bullet flight, a timed freeze). A scale above 1 is left alone.
//
// A bullet-time length that is negative or not a number is refused with an
// error naming the player; nothing changes. Settings that make no sense are
// reported when it wakes: a bulletTimeScale outside (0, 1] leaves the time
// scale alone during bullet-time (0 would stop the game for good), and an
// easeBackRate that is negative or not a number sets the scale straight
// back to 1.
#include "engine/core/Behaviour.h"

namespace kits::fpskit {

class PlayerTime : public eng::BehaviourOf<PlayerTime> {
public:
    float bulletTimeScale = 0.3f;
    float easeBackRate = 1.0f; // time-scale units a real second

    void startBulletTime(float seconds);
    bool inBulletTime() const { return bulletTimeLeft_ > 0.0f; }
    float bulletTimeLeft() const { return bulletTimeLeft_; }

    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // Process-wide: while set, no PlayerTime writes the time scale.
    static void hold(bool held);
    static bool held();

    // The player's: the one that woke last (nullptr once it is
    // destroyed, or after eng::resetStatics()).
    static PlayerTime* current();

    void awake() override;
    void update() override;
    const eng::Operations& operations() const override;

private:
    void easeBack(float realStep);
    bool usableBulletTimeScale() const;

    float bulletTimeLeft_ = 0.0f;
    bool paused_ = false;
    float scaleBeforePause_ = 1.0f;
};

} // namespace kits::fpskit
