/*
 * Keeps the process-wide current ammo counter in a function-local static that is built on first
 * use, and empties it when the engine's statics are reset.
 */
#include "kits/fpskit/AmmoCounter.h"

#include "engine/core/Statics.h"
#include "kits/fpskit/Registration.h"

namespace kits::fpskit {
namespace {

Registration<AmmoCounter>& registered() {
    static Registration<AmmoCounter> registration;
    return registration;
}

const bool resetRegistered = eng::Statics::registerReset([] { registered().clear(); });

} // namespace

void AmmoCounter::set(AmmoCounter* counter) {
    registered().set(counter);
}

AmmoCounter* AmmoCounter::current() {
    return registered().get();
}

} // namespace kits::fpskit
