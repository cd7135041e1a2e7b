/*
 * Switches off an attack together with its muzzle flash, if it has one.
 */
#include "kits/fpskit/NpcAttack.h"

namespace kits::fpskit {

void NpcAttack::disableWithFlash() {
    if (MuzzleFlash* flash = muzzleFlash.get()) {
        flash->setEnabled(false);
    }
    setEnabled(false);
}

} // namespace kits::fpskit
