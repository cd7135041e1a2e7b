#pragma once
// State that outlives scenes (the blackboard, singletons' instance fields)
// registers a reset here, so each test starts from a fresh process state.
#include <functional>

namespace eng {

class Statics {
public:
    using Reset = std::function<void()>;
    // Returns true so it can initialise a namespace-scope registrar.
    static bool registerReset(Reset reset);
    static void resetAll();
};

inline void resetStatics() {
    Statics::resetAll();
}

} // namespace eng
