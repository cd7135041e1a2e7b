/*
 * Keeps the pointer's lock state and visibility in one process-wide record, along with a bounded
 * history of the lock states set. Setting a state updates the current value and the history
 * together, while visibility leaves no trace there.
 */
#include "engine/input/Cursor.h"

#include "engine/core/Statics.h"

#include <algorithm>

namespace eng {
namespace {

struct CursorState {
    CursorLockMode lockState = CursorLockMode::None;
    bool visible = true;
    std::vector<CursorLockMode> history;
};

CursorState& state() {
    static CursorState cursor;
    return cursor;
}

const bool registered = Statics::registerReset([] { Cursor::reset(); });

} // namespace

CursorLockMode Cursor::lockState() {
    return state().lockState;
}

// Setting the mode already in force is recorded too, so the history counts calls, not changes.
void Cursor::setLockState(CursorLockMode mode) {
    CursorState& cursor = state();
    cursor.lockState = mode;
    std::vector<CursorLockMode>& history = cursor.history;
    if (history.capacity() < historyLimit) {
        history.reserve(historyLimit);
    }
    // The 257th call moves entries 1 to 255 down one place and overwrites the last, keeping the
    // order oldest first.
    if (history.size() == historyLimit) {
        // Drops the oldest in place: a full history allocates nothing.
        std::rotate(history.begin(), history.begin() + 1, history.end());
        history.back() = mode;
        return;
    }
    history.push_back(mode);
}

bool Cursor::visible() {
    return state().visible;
}

void Cursor::setVisible(bool visible) {
    state().visible = visible;
}

const std::vector<CursorLockMode>& Cursor::lockHistory() {
    return state().history;
}

void Cursor::reset() {
    CursorState& cursor = state();
    cursor.lockState = CursorLockMode::None;
    cursor.visible = true;
    cursor.history.clear();
}

} // namespace eng
