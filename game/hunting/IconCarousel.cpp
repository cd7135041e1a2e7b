/*
 * Index and visibility helpers for a row of icons. They keep no state: the caller owns the list
 * and the index, and the owner argument only supplies the location for log messages.
 */
#include "game/hunting/IconCarousel.h"

#include "engine/log/Log.h"

#include <string>

namespace icon_carousel {

// With last 3, -1 gives 3 and 4 gives 0. It is not a modulo: -5 also gives 3.
int wrapped(int index, int last) {
    if (index < 0) {
        return last;
    }
    if (index > last) {
        return 0;
    }
    return index;
}

void showOnly(const std::vector<eng::Ref<eng::GameObject>>& icons, int index,
              const eng::Component& owner) {
    // The range is tested first, so the list is not read out of bounds.
    const bool known = index >= 0 && index < static_cast<int>(icons.size()) &&
                       icons[static_cast<std::size_t>(index)];
    if (!known) {
        eng::Debug::logError(owner.location() + ": no icon " + std::to_string(index) + " of " +
                             std::to_string(icons.size()) + " to show");
    }
    for (std::size_t k = 0; k < icons.size(); ++k) {
        if (eng::GameObject* icon = icons[k].get()) {
            icon->setActive(static_cast<int>(k) == index);
        }
    }
}

void checkIcons(const std::vector<eng::Ref<eng::GameObject>>& icons, int wanted,
                const eng::Component& owner) {
    int set = 0;
    for (const auto& icon : icons) {
        // Counts set icons anywhere in the list, including those past the first `wanted` entries.
        set += icon ? 1 : 0;
    }
    if (set < wanted) {
        eng::Debug::logError(owner.location() + ": " + std::to_string(set) + " of its " +
                             std::to_string(wanted) + " icons are set");
    }
}

} // namespace icon_carousel
