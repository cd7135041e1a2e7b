/*
 * Keeps the one process-wide KillShot in a function-local static, built on first use, and empties
 * it when the engine's statics are reset.
 */
#include "kits/fpskit/KillShot.h"

#include "engine/core/Statics.h"
#include "kits/fpskit/Registration.h"

namespace kits::fpskit {
namespace {

Registration<KillShot>& registered() {
    static Registration<KillShot> registration;
    return registration;
}

const bool resetRegistered = eng::Statics::registerReset([] { registered().clear(); });

} // namespace

void KillShot::set(KillShot* killShot) {
    registered().set(killShot);
}

KillShot* KillShot::current() {
    return registered().get();
}

} // namespace kits::fpskit
