#pragma once
// One registered implementation of a kit interface (the kill-shot handler,
// the ammo counter). When the implementation is a scene object's component
// it is held by a generation-checked reference, so a registration outlives
// neither its behaviour nor its scene: once that is destroyed it reads as
// none. Anything else (a plain object) is held as given.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace kits::fpskit {

template <class Interface> class Registration {
public:
    void set(Interface* implementation) {
        plain_ = nullptr;
        object_ = eng::Ref<eng::Object>();
        if (auto* object = dynamic_cast<eng::Object*>(implementation)) {
            object_ = eng::Ref<eng::Object>(object);
        } else {
            plain_ = implementation;
        }
    }
    Interface* get() const {
        if (plain_ != nullptr) {
            return plain_;
        }
        return dynamic_cast<Interface*>(object_.get());
    }
    void clear() { set(nullptr); }

private:
    Interface* plain_ = nullptr;
    eng::Ref<eng::Object> object_;
};

} // namespace kits::fpskit
