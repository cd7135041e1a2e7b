/*
 * Shows one environment out of a list by switching the objects' active flags. Both switch
 * functions first find a usable object and only then call show, so a failed lookup leaves the
 * scene as it was. No selection is stored: current reads it back from the flags.
 */
#include "kits/envswitch/EnvironmentSwitcher.h"

#include "engine/log/Log.h"

#include <string>

namespace kits::envswitch {

// With an empty list this reports index 0 as outside the 0 environments.
void EnvironmentSwitcher::start() {
    switchByIndex(firstLoadIndex);
}

void EnvironmentSwitcher::switchByName(std::string_view name) {
    for (const eng::Ref<eng::GameObject>& environment : environments) {
        // Unset entries are skipped, and among equal names the first in the list wins.
        if (eng::GameObject* candidate = environment.get(); candidate && candidate->name == name) {
            show(*candidate);
            return;
        }
    }
    reportError("no environment named \"" + std::string(name) + "\"");
}

void EnvironmentSwitcher::switchByIndex(int index) {
    // Signed, so that a negative index compares as expected. With 3 environments, 0 to 2 pass
    // while -1 and 3 are refused.
    const int count = static_cast<int>(environments.size());
    if (index < 0 || index >= count) {
        reportError("environment index " + std::to_string(index) + " is outside the " +
                    std::to_string(count) + " environments");
        return;
    }
    eng::GameObject* chosen = environments[static_cast<std::size_t>(index)].get();
    if (chosen == nullptr) {
        reportError("environment " + std::to_string(index) + " is not set");
        return;
    }
    show(*chosen);
}

eng::GameObject* EnvironmentSwitcher::current() const {
    for (const eng::Ref<eng::GameObject>& environment : environments) {
        // Tests the object's own flag, so an environment under an inactive parent still counts as
        // current.
        if (eng::GameObject* candidate = environment.get(); candidate && candidate->activeSelf()) {
            return candidate;
        }
    }
    return nullptr;
}

// Deactivates the others first, so the chosen one never shares the screen.
void EnvironmentSwitcher::show(eng::GameObject& chosen) {
    for (const eng::Ref<eng::GameObject>& environment : environments) {
        // Compared by address, so an object listed twice is not switched off when it is the chosen
        // one.
        if (eng::GameObject* other = environment.get(); other && other != &chosen) {
            other->setActive(false);
        }
    }
    chosen.setActive(true);
}

void EnvironmentSwitcher::reportError(std::string_view problem) const {
    eng::Debug::logError("EnvironmentSwitcher on '" + gameObject().path() +
                         "': " + std::string(problem));
}

const eng::Operations& EnvironmentSwitcher::operations() const {
    static const eng::Operations table{
        eng::operation<&EnvironmentSwitcher::switchByName>(),
        eng::operation<&EnvironmentSwitcher::switchByIndex>(),
    };
    return table;
}

} // namespace kits::envswitch
