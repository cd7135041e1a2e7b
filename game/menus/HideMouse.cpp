/*
 * Drives the cursor from one flag that Escape flips, and applies the matching state again at each
 * update.
 */
#include "game/menus/HideMouse.h"

#include "engine/input/Cursor.h"
#include "engine/input/Input.h"

namespace {
// Locked first, then confined to the window, as desktop players expect.
void holdPointer() {
    eng::Cursor::setLockState(eng::CursorLockMode::Locked);
    eng::Cursor::setLockState(eng::CursorLockMode::Confined);
    eng::Cursor::setVisible(false);
}

void freePointer() {
    eng::Cursor::setLockState(eng::CursorLockMode::None);
    eng::Cursor::setVisible(true);
}
} // namespace

void HideMouse::start() {
    MouseToggle = true;
    holdPointer();
}

void HideMouse::update() {
    if (eng::Input::getKeyDown("Escape")) {
        MouseToggle = !MouseToggle;
    }
    // Runs whether or not the flag changed, so a cursor state set elsewhere lasts only until the
    // next update.
    if (MouseToggle) {
        holdPointer();
    } else {
        freePointer();
    }
}
