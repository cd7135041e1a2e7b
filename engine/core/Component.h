#pragma once
// A part attached to one scene object: behaviours, UI elements, audio sources.
#include "engine/core/ComponentMemory.h"
#include "engine/core/Object.h"

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

class GameObject;
class Transform;

// A component class's id: the address of a tag only that class has. Lookups
// by type compare these instead of asking the run-time type system.
using ComponentTypeId = const void*;
namespace detail {
template <class T> inline constexpr char componentTypeTag = 0;
}
template <class T> constexpr ComponentTypeId componentTypeId() {
    return &detail::componentTypeTag<T>;
}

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
    // The ids of its class's line from Component down to its own class
    // (classes that name themselves: see ComponentLine below).
    virtual std::span<const ComponentTypeId> componentLine() const = 0;

    // A class in a component's line names itself and its parent class; each
    // ComponentOf class does so, other in-between classes (Behaviour, Collider)
    // by hand. A class that does not is found by the run-time type system.
    using ComponentSelf = Component;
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

namespace detail {
// True when T names itself in its line (its own ComponentSelf).
template <class T, bool = std::is_base_of_v<Component, T>>
inline constexpr bool namedComponent = false;
template <class T>
inline constexpr bool namedComponent<T, true> = std::is_same_v<typename T::ComponentSelf, T>;

// T's line of ids, Component first: its parent's line and its own id.
template <class T> constexpr auto componentLineOf() {
    if constexpr (std::is_same_v<T, Component>) {
        return std::array<ComponentTypeId, 1>{componentTypeId<Component>()};
    } else {
        // The nearest class at or above the parent that names itself.
        using Parent = typename T::ComponentParent::ComponentSelf;
        constexpr auto above = componentLineOf<Parent>();
        std::array<ComponentTypeId, above.size() + 1> line{};
        for (std::size_t i = 0; i < above.size(); ++i) {
            line[i] = above[i];
        }
        line[above.size()] = componentTypeId<T>();
        return line;
    }
}
template <class T> inline constexpr auto componentLine = componentLineOf<T>();
} // namespace detail

// `c` as a T when its class is T or derives from it, else nullptr.
template <class T> T* componentCast(Component* c) {
    if (c == nullptr) {
        return nullptr;
    }
    if constexpr (detail::namedComponent<T>) {
        constexpr std::size_t depth = detail::componentLine<T>.size() - 1;
        const std::span<const ComponentTypeId> line = c->componentLine();
        return line.size() > depth && line[depth] == componentTypeId<T>() ? static_cast<T*>(c)
                                                                          : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}
template <class T> const T* componentCast(const Component* c) {
    return componentCast<T>(const_cast<Component*>(c));
}

// Gives a component class its name and copy:  class Text : public ComponentOf<Text>
template <class Derived, class Base = Component> class ComponentOf : public Base {
public:
    using Base::Base;
    using ComponentSelf = Derived;
    using ComponentParent = Base;
    std::string_view typeName() const override;
    std::span<const ComponentTypeId> componentLine() const override {
        return detail::componentLine<Derived>;
    }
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
