#pragma once
// Edge latches: a rule whose actions run once as its condition starts to hold
// and once as it stops holding, so what it writes changes only on those
// frames and readers polling every frame see changes, not a stream of writes.
//
// `armed` true means the next frame on which the condition holds runs
// `enter`; a latch that starts false runs `exit` on the first frame on which
// the condition does not hold.
#include <utility>

template <class Enter, class Exit>
void onEdges(bool holds, bool& armed, Enter&& enter, Exit&& exit) {
    if (holds && armed) {
        std::forward<Enter>(enter)();
        armed = false;
    } else if (!holds && !armed) {
        std::forward<Exit>(exit)();
        armed = true;
    }
}

// The common rule: `flag` mirrors the condition, written on its edges only.
inline void mirrorOnEdges(bool holds, bool& armed, bool& flag) {
    onEdges(
        holds, armed, [&flag] { flag = true; }, [&flag] { flag = false; });
}
