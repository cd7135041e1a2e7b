/*
 * Stores scenes in a vector whose index is the build position, so the order of add() calls fixes
 * the numbers.
 */
#include "engine/scene/SceneRegistry.h"

#include <stdexcept>

namespace eng {

SceneRegistry& SceneRegistry::add(std::string name, Builder build) {
    entries_.push_back(Entry{std::move(name), std::move(build)});
    return *this;
}

// Compares in build order, so of two scenes with the same name the first is found.
std::optional<int> SceneRegistry::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

const std::string& SceneRegistry::nameAt(int buildIndex) const {
    // A negative index becomes a huge unsigned one, so at() throws std::out_of_range for it as
    // well.
    return entries_.at(static_cast<std::size_t>(buildIndex)).name;
}

const SceneRegistry::Builder& SceneRegistry::builderAt(int buildIndex) const {
    return entries_.at(static_cast<std::size_t>(buildIndex)).build;
}

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) {
        out.push_back(e.name);
    }
    return out;
}

} // namespace eng
