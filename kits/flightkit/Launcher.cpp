/*
 * Runs a weapon on two countdowns, one between shots and one for the reload; a shot needs both at
 * zero, and tick() must be called each frame to run them down.
 */
#include "kits/flightkit/Launcher.h"

#include <algorithm>

namespace kits::flightkit {

float Launcher::reloadProgress() const {
    if (!reloading() || reloadTime <= 0.0f) {
        return 0.0f;
    }
    // With 0.5 s left of 2 the result is 0.25; the cap matters if reloadTime is shortened during a
    // reload.
    return std::min(1.0f, reloadLeft_ / reloadTime);
}

bool Launcher::ready() const {
    return cooldown_ <= 0.0f && !reloading() && (infiniteAmmo || rounds > 0);
}

bool Launcher::takeShot() {
    if (!ready()) {
        return false;
    }
    cooldown_ = std::max(0.0f, fireInterval);
    if (!infiniteAmmo) {
        --rounds;
        if (rounds <= 0) {
            reload();
        }
    }
    return true;
}

void Launcher::reload() {
    if (reloading() || infiniteAmmo || rounds >= capacity) {
        return;
    }
    if (reloadTime <= 0.0f) {
        finishReload();
        return;
    }
    reloadLeft_ = reloadTime;
}

void Launcher::tick(float dt) {
    cooldown_ = std::max(0.0f, cooldown_ - dt);
    if (!reloading()) {
        return;
    }
    reloadLeft_ -= dt;
    if (reloadLeft_ <= 0.0f) {
        finishReload();
    }
}

void Launcher::finishReload() {
    reloadLeft_ = 0.0f;
    rounds = capacity;
}

} // namespace kits::flightkit
