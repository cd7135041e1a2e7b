#pragma once
// A part attached to one scene object: behaviours, UI elements, audio sources.
#include "engine/core/ComponentMemory.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace eng {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other) {}
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    template <class T> T* getComponent() const;

    // The class name, as scenes, dumps and the runner's "call" step use it.
    virtual std::string_view typeName() const = 0;
    // A copy with the same field values, for instantiating templates.
    virtual std::unique_ptr<Component> clone() const = 0;
    std::string describe() const override;
    // "Type on 'Path/To/Object'": where a message about this component points.
    std::string location() const;

    bool destroyPending() const { return destroyPending_; }

    // Components come from size-class slabs (see ComponentMemory.h); the
    // over-aligned few go to the ordinary heap.
    static void* operator new(std::size_t size) { return detail::allocateComponent(size); }
    static void operator delete(void* memory, std::size_t size) noexcept {
        detail::freeComponent(memory, size);
    }
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return ::operator new(size, alignment);
    }
    static void operator delete(void* memory, std::size_t /*size*/,
                                std::align_val_t alignment) noexcept {
        ::operator delete(memory, alignment);
    }

private:
    friend class GameObject;
    friend class LifecycleAccess;
    GameObject* owner_ = nullptr;
    bool destroyPending_ = false;
};

// Gives a component class its name and copy:  class Text : public ComponentOf<Text>
template <class Derived, class Base = Component> class ComponentOf : public Base {
public:
    using Base::Base;
    std::string_view typeName() const override;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace eng

#include "engine/core/TypeName.h"

template <class Derived, class Base>
std::string_view eng::ComponentOf<Derived, Base>::typeName() const {
    return typeNameOf<Derived>();
}
