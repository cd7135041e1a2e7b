#pragma once
// The pointer's lock state and visibility: process-wide engine settings that
// scene loads leave alone, cleared by resetStatics(). Every lock state set is
// also recorded in order (the newest `historyLimit`), so a run can show that
// the game locked the pointer and then confined it.
#include <cstddef>
#include <vector>

namespace eng {

enum class CursorLockMode { None, Locked, Confined };

class Cursor {
public:
    static constexpr std::size_t historyLimit = 256;

    static CursorLockMode lockState();
    static void setLockState(CursorLockMode mode);
    static bool visible();
    static void setVisible(bool visible);

    // The lock states set since start (or the last reset), oldest first.
    static const std::vector<CursorLockMode>& lockHistory();

    // Unlocked, visible, no history. Also run by eng::resetStatics().
    static void reset();
};

} // namespace eng
