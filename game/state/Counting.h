#pragma once
// Counters that the player can drive up without end (saved counters, the
// carousel position) stop at the largest int rather than wrapping round.
#include <limits>

inline int countOneMore(int count) {
    return count == std::numeric_limits<int>::max() ? count : count + 1;
}
