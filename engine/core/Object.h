#pragma once
// Base of everything a scene holds. Each object owns a handle slot; a Ref to
// it reads as absent once the object is gone (the slot's generation moves on).
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {

// Thrown when code uses a reference whose target is unassigned or destroyed.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Object {
public:
    Object();
    // A copy is a new object with its own identity.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    std::uint32_t handleSlot() const { return slot_; }
    std::uint32_t handleGeneration() const { return generation_; }

    // A short description for error messages ("GameObject 'PauseBtn'").
    virtual std::string describe() const = 0;

    // Resolves a handle; nullptr when the slot has moved on. Inline: every
    // Ref read comes here.
    static Object* resolve(std::uint32_t slot, std::uint32_t generation) {
        // A slot's generation is never 0, so an unassigned handle finds nothing.
        if (slot >= handleCount_) {
            return nullptr;
        }
        const Handle& h = handles_[slot];
        return h.generation == generation ? h.object : nullptr;
    }
    // What a handle pointed at, for the message of a failed use.
    static std::string describeRetired(std::uint32_t slot, std::uint32_t generation);

    // Makes every handle to this object read as absent from now on.
    void retireHandle();

private:
    // What a handle read needs of a slot, kept apart from the slot's
    // description of its last tenant so the reads stay in few cache lines.
    struct Handle {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    friend struct HandleTableAccess;
    // The slot table's handle list, as the table last placed it.
    static inline const Handle* handles_ = nullptr;
    static inline std::uint32_t handleCount_ = 0;

    void claimSlot();
    void releaseSlot(std::string description);
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace eng
