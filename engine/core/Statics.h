#pragma once
// State that outlives scenes (the blackboard, singletons' instance fields)
// registers a reset here, so each test starts from a fresh process state.
#include "engine/core/Ref.h"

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

// A singleton's static `instance`: a reference that resetStatics() clears by
// itself, so no class has to register that reset by hand.
//   static inline eng::InstanceRef<GameManager1> instance;
template <class T> class InstanceRef : public Ref<T> {
public:
    InstanceRef() {
        Statics::registerReset([this] { Ref<T>::operator=(Ref<T>()); });
    }
    InstanceRef(const InstanceRef&) = delete;
    InstanceRef& operator=(const InstanceRef&) = delete;
    InstanceRef& operator=(T* target) {
        Ref<T>::operator=(Ref<T>(target));
        return *this;
    }
};

} // namespace eng
