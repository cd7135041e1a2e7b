/*
 * Remaps form a stack through previous_, and copied references register with the innermost one.
 * The order is construct, copy the tree, map() each original to its copy, then apply().
 */
#include "engine/core/CloneRemap.h"

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace eng {

CloneRemap* CloneRemap::active_ = nullptr;

CloneRemap::CloneRemap() : previous_(active_) {
    active_ = this;
}

CloneRemap::~CloneRemap() {
    // After apply() this remap is normally no longer active, so it isn't popped twice.
    if (active_ == this) {
        active_ = previous_;
    }
}

void CloneRemap::map(const Object& original, const Object& copy) {
    copies_[key(original.handleSlot(), original.handleGeneration())] =
        key(copy.handleSlot(), copy.handleGeneration());
}

void CloneRemap::apply() {
    if (active_ == this) {
        active_ = previous_;
    }
    for (RefBase* ref : noted_) {
        auto it = copies_.find(key(ref->slot_, ref->generation_));
        // References to objects outside the copied tree have no entry and keep their target.
        if (it != copies_.end()) {
            ref->slot_ = static_cast<std::uint32_t>(it->second >> 32);
            ref->generation_ = static_cast<std::uint32_t>(it->second & 0xffffffffu);
        }
    }
    noted_.clear();
}

void CloneRemap::noteCopy(RefBase* ref) {
    if (active_ != nullptr) {
        active_->noted_.insert(ref);
    }
}

void CloneRemap::forget(RefBase* ref) {
    if (active_ != nullptr) {
        // The set holds raw pointers, so a dying reference must leave before apply() writes
        // through it.
        active_->noted_.erase(ref);
    }
}

} // namespace eng
