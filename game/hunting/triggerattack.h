#pragma once
// A zone that shows an effect object (`fireset`) while the player stands in
// it. Every collider that comes or goes is logged by name.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string_view>

namespace eng {
class Collider;
}

class triggerattack : public eng::BehaviourOf<triggerattack> {
public:
    static constexpr std::string_view PlayerTag = "Player";

    eng::Ref<eng::GameObject> fireset;

    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

private:
    void showFire(bool shown);
};
