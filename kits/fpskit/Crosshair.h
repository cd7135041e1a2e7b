#pragma once
// The first-person kit's gun draws a crosshair while this process-wide flag is
// set; dialogs clear it so the crosshair disappears under them.
namespace kits::fpskit {

struct Crosshair {
    // Defined beside its reset, so whatever reads it also links the reset.
    static bool drawCrosshair;
};

} // namespace kits::fpskit
