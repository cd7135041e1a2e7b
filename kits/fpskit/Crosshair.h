#pragma once
// The first-person kit's gun draws a crosshair while this process-wide flag is
// set; dialogs clear it so the crosshair disappears under them.
namespace kits::fpskit {

struct Crosshair {
    static inline bool drawCrosshair = true;
};

} // namespace kits::fpskit
