/*
 * Answers which levels a scene can be played at, and puts that answer into words. The scene's name
 * picks the source: two gameplay scenes list the levels of their content, the air battle takes
 * every index, and other names have none of their own. Listed levels are sorted once on creation,
 * and both the lookup and the wording rely on that order.
 */
#include "content/SceneLevels.h"

#include "content/HuntingScene.h"
#include "content/SnowGameplayScene.h"
#include "game/state/SceneNames.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

namespace content {
namespace {

// "10 to 14" for a run of consecutive levels, "3" for a single one.
std::vector<std::string> runsOf(const std::vector<int>& levels) {
    std::vector<std::string> runs;
    for (std::size_t first = 0; first < levels.size();) {
        std::size_t last = first;
        // For 10, 11, 12, 20 the first pass stops at 12 and gives "10 to 12"; the next starts at
        // 20 and gives "20". A repeated level would end a run, as it is not one higher.
        while (last + 1 < levels.size() && levels[last + 1] == levels[last] + 1) {
            ++last;
        }
        runs.push_back(last == first ? fmt::format("{}", levels[first])
                                     : fmt::format("{} to {}", levels[first], levels[last]));
        first = last + 1;
    }
    return runs;
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& parts) {
    // Returning early here keeps the step back from the end below valid, since an empty list has
    // no last part.
    if (parts.size() <= 1) {
        return parts.empty() ? std::string() : parts.front();
    }
    const std::vector<std::string> head(parts.begin(), parts.end() - 1);
    return fmt::format("{} and {}", fmt::join(head, ", "), parts.back());
}

SceneLevels listedLevels(std::vector<int> levels) {
    std::sort(levels.begin(), levels.end());
    return SceneLevels{SceneLevels::Kind::Listed, std::move(levels)};
}

} // namespace

bool SceneLevels::has(int level) const {
    // None also answers true: a menu only passes the index on, so no level is refused there.
    return kind != Kind::Listed || std::binary_search(levels.begin(), levels.end(), level);
}

std::string SceneLevels::describe() const {
    switch (kind) {
    case Kind::None:
        return "no levels";
    case Kind::Every:
        return "every level plays the same";
    case Kind::Listed:
        break;
    }
    if (levels.empty()) {
        return "no levels";
    }
    const bool single = levels.size() == 1;
    return fmt::format("{} {}", single ? "level" : "levels", listed(runsOf(levels)));
}

SceneLevels levelsOf(std::string_view scene) {
    if (scene == SceneNames::SnowGameplay) {
        return listedLevels(snowGameplayLevels());
    }
    if (scene == SceneNames::GroupGameplay) {
        return listedLevels(huntingSceneLevels());
    }
    if (scene == SceneNames::AirCombat) {
        return SceneLevels{SceneLevels::Kind::Every, {}};
    }
    return SceneLevels{};
}

} // namespace content
