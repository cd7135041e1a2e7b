/*
 * Consumes the pending level at start, matches it against the index range of each listed group,
 * and replaces the mode list's entries with the matching group list. The request arrives through a
 * static field, so it outlives the scene change between asker and list. Without a level or a
 * match, the screen is left untouched.
 */
#include "game/menus/GroupListReopen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "game/menus/MenuScreen.h"

namespace {
const bool registered = eng::Statics::registerReset([] { GroupListReopen::pendingLevel.reset(); });
} // namespace

void GroupListReopen::start() {
    const std::optional<int> level = pendingLevel;
    pendingLevel.reset();
    if (!level) {
        return;
    }
    LevelGroupSelection* list = listOf(*level);
    if (list == nullptr) {
        return;
    }
    // Where the player's presses left it: the mode buttons and the missions
    // scroll put away, the group list shown.
    if (MissionSelection* screen = modes.get()) {
        for (const eng::Ref<eng::GameObject>& part :
             {screen->missions, screen->freebattle, screen->scroll}) {
            if (eng::GameObject* shown = part.get()) {
                shown->setActive(false);
            }
        }
    } else {
        reportScreenError(*this, "modes is not set; the group list opens over the mode list");
    }
    list->gameObject().setActive(true);
}

LevelGroupSelection* GroupListReopen::listOf(int level) const {
    for (const eng::Ref<LevelGroupSelection>& entry : lists) {
        LevelGroupSelection* list = entry.get();
        if (list == nullptr) {
            continue;
        }
        const int first = list->group().firstLevelIndex;
        // Half-open range: with firstLevelIndex 20 and ButtonCount 10, level 29 matches and 30
        // does not.
        if (level >= first && level < first + LevelGroupSelection::ButtonCount) {
            return list;
        }
    }
    return nullptr;
}
