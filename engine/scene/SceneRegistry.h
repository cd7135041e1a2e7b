#pragma once
// The scenes a game has, in build order, each with the builder that creates
// its objects and wires their fields.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Scene;

class SceneRegistry {
public:
    using Builder = std::function<void(Scene&)>;

    // Adds a scene at the next build position.
    SceneRegistry& add(std::string name, Builder build);

    std::optional<int> indexOf(std::string_view name) const;
    const std::string& nameAt(int buildIndex) const;
    const Builder& builderAt(int buildIndex) const;
    int size() const { return static_cast<int>(entries_.size()); }
    bool contains(int buildIndex) const { return buildIndex >= 0 && buildIndex < size(); }
    std::vector<std::string> names() const;

private:
    struct Entry {
        std::string name;
        Builder build;
    };
    std::vector<Entry> entries_;
};

} // namespace eng
