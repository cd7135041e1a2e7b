#pragma once
// Which level indices a scene of the build order has content for, read from
// the data folder as the scene's builder reads them. A menu has no levels of
// its own (the level index only passes through it to the next scene), the
// air battle plays the same at every index, and a gameplay scene with level
// content has exactly the levels of its data.
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct SceneLevels {
    enum class Kind { None, Every, Listed };
    Kind kind = Kind::None;
    std::vector<int> levels; // Listed: in increasing order

    // Whether the scene can be played at `level`: always unless Listed.
    bool has(int level) const;
    // "levels 0 to 10", "levels 10 to 14 and 20 to 39", "level 3",
    // "every level plays the same", "no levels".
    std::string describe() const;
};

// Throws BadData naming the file and the field, as the build would.
SceneLevels levelsOf(std::string_view scene);

} // namespace content
