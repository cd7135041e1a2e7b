/*
 * Holds a slot and a generation instead of a pointer and looks the target up again through
 * Object::resolve on each use. RefBase keeps the two numbers and Ref<T> adds the typed access:
 * get() gives nullptr for an absent target, while require(), which the arrow and star operators go
 * through, throws.
 */
#pragma once
// A reference to a scene object or component that reads as absent once its
// target is destroyed. Using an absent reference throws MissingReferenceError.
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace eng {

class RefBase {
public:
    RefBase() = default;
    RefBase(const RefBase& other);
    RefBase& operator=(const RefBase& other);
    ~RefBase();

    // Stays true after the target is destroyed; the bool conversion of Ref tests whether it still
    // resolves.
    bool assigned() const { return generation_ != 0; }
    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }

protected:
    explicit RefBase(const Object* target);
    Object* resolveRaw() const { return Object::resolve(slot_, generation_); }
    [[noreturn]] void throwMissing(std::string_view typeName) const;

private:
    friend class CloneRemap;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

template <class T> class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target) {}
    Ref(T& target) : RefBase(&target) {}
    // Goes through get(), so a source whose target is gone gives an unassigned reference, with
    // generation 0.
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : RefBase(other.get()) {}

    // The target, or nullptr when unassigned or destroyed.
    T* get() const { return static_cast<T*>(resolveRaw()); }
    explicit operator bool() const { return get() != nullptr; }

    T& require() const {
        T* target = get();
        if (target == nullptr) {
            throwMissing(typeNameOf<T>());
        }
        return *target;
    }
    T* operator->() const { return &require(); }
    T& operator*() const { return require(); }

    // Compares resolved targets, so two references to different destroyed objects are equal, and
    // both equal an unassigned one.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
};

} // namespace eng
