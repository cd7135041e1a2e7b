/*
 * Turns a target object into a slot and generation pair, reports copy construction and destruction
 * to CloneRemap, and builds the error for a reference whose target is absent.
 */
#include "engine/core/Ref.h"

#include "engine/core/CloneRemap.h"

namespace eng {

RefBase::RefBase(const Object* target) {
    if (target != nullptr) {
        slot_ = target->handleSlot();
        generation_ = target->handleGeneration();
    }
}

RefBase::RefBase(const RefBase& other) : slot_(other.slot_), generation_(other.generation_) {
    CloneRemap::noteCopy(this);
}

// Assignment tells CloneRemap nothing: this reference keeps its address, and only its values
// change.
RefBase& RefBase::operator=(const RefBase& other) {
    slot_ = other.slot_;
    generation_ = other.generation_;
    return *this;
}

RefBase::~RefBase() {
    CloneRemap::forget(this);
}

void RefBase::throwMissing(std::string_view typeName) const {
    // Generation 0 means no target is held, so there is no retired object to describe.
    if (generation_ == 0) {
        throw MissingReferenceError("missing reference: a " + std::string(typeName) +
                                    " reference is not assigned");
    }
    std::string what = Object::describeRetired(slot_, generation_);
    throw MissingReferenceError(
        "missing reference: " + (what.empty() ? "the " + std::string(typeName) : what) +
        " has been destroyed");
}

} // namespace eng
