/*
 * Turns the saved environment number into a scene name and hands it to the switcher component on
 * the same object.
 */
#include "game/menus/ChangeEnviroment.h"

#include "engine/prefs/Preferences.h"
#include "game/menus/MenuScreen.h"
#include "game/state/SavedKeys.h"
#include "kits/envswitch/EnvironmentSwitcher.h"

#include <algorithm>
#include <string>

namespace {
constexpr int LastEnvironment = 3;

// Names count from 1 while stored numbers count from 0, so 2 gives "SpaceScene3".
std::string environmentName(int environment) {
    return "SpaceScene" + std::to_string(environment + 1);
}

// A stored 7 becomes 3 and -1 becomes 0; preferences are written only when the clamp changed the
// number.
int storedEnvironment() {
    const int stored = eng::PlayerPrefs::getInt(SavedKeys::Enviroment);
    const int kept = std::clamp(stored, 0, LastEnvironment);
    if (kept != stored) {
        eng::PlayerPrefs::setInt(SavedKeys::Enviroment, kept);
    }
    return kept;
}
} // namespace

void ChangeEnviroment::start() {
    const int environment = storedEnvironment();
    auto* switcher = getComponent<kits::envswitch::EnvironmentSwitcher>();
    if (switcher == nullptr) {
        reportScreenError(*this, "no environment switcher to show " + environmentName(environment));
        return;
    }
    switcher->firstLoadIndex = environment;
    switcher->switchByName(environmentName(environment));
}
