#include "game/state/SavedKeys.h"

#include "engine/prefs/Preferences.h"

namespace SavedKeys {
namespace {

// Group counters: levels first..first+9 share `key`; winning level L when the
// counter reads L - first + opened moves it one further.
void advanceGroup(std::string_view key, int levelIndex, int first, int opened) {
    if (levelIndex < first || levelIndex > first + 9) {
        return;
    }
    if (eng::PlayerPrefs::getInt(key) == levelIndex - first + opened) {
        eng::PlayerPrefs::setInt(key, levelIndex - first + opened + 1);
    }
}

} // namespace

void advanceLevelCounters(int levelIndex) {
    // Snow missions open in the order 8, 0, 1, ... 7: level k is the newest
    // while "Tank1" reads k + 2, and level 8 opens the second card from 1.
    advanceGroup(Tank1, levelIndex, 0, 2);
    if (levelIndex == 8 && eng::PlayerPrefs::getInt(Tank1) == 1) {
        eng::PlayerPrefs::setInt(Tank1, 2);
    }
    advanceGroup(Tank2, levelIndex, 10, 1);
    advanceGroup(Tank3, levelIndex, 20, 1);
    advanceGroup(Tank4, levelIndex, 30, 1);
}

} // namespace SavedKeys
