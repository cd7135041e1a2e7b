/*
 * Both texts that name a component fall back to the bare type name while it has no owner;
 * location() adds the owner's full path, describe() only its name.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace eng {

Transform& Component::transform() const {
    // Requires an owner.
    return owner_->transform();
}

std::string Component::location() const {
    std::string where(typeName());
    if (owner_ != nullptr) {
        where += " on '" + owner_->path() + "'";
    }
    return where;
}

std::string Component::describe() const {
    std::string what(typeName());
    if (owner_ != nullptr) {
        what += " on '" + owner_->name + "'";
    }
    return what;
}

} // namespace eng
