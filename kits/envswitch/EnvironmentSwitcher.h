#pragma once
// Stand-in for the environment-object switcher: holds a scene's environment
// objects (skies, weather sets) and keeps exactly one of them active. At its
// own start it shows the one at `firstLoadIndex`; `switchByName` shows the one
// of that name. A name or index that matches no environment is logged as an
// error naming it, and nothing changes.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace kits::envswitch {

class EnvironmentSwitcher : public eng::BehaviourOf<EnvironmentSwitcher> {
public:
    std::vector<eng::Ref<eng::GameObject>> environments;
    int firstLoadIndex = 0;

    void start() override;

    // Activates the first environment named `name` and deactivates the others.
    void switchByName(std::string_view name);
    // The same by position in `environments`.
    void switchByIndex(int index);

    // The environment shown now, or nullptr when none is.
    eng::GameObject* current() const;

    const eng::Operations& operations() const override;

private:
    void show(eng::GameObject& chosen);
    void reportError(std::string_view problem) const;
};

} // namespace kits::envswitch
