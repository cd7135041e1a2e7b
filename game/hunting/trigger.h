#pragma once
// A trigger volume around an animal: a passing bullet makes the animal (its
// animal AI on this object or a parent) flee from this volume.
#include "engine/core/Behaviour.h"

#include <string_view>

namespace eng {
class Collider;
}

class trigger : public eng::BehaviourOf<trigger> {
public:
    static constexpr std::string_view BulletTag = "Bullet";

    void onTriggerEnter(eng::Collider& other) override;
};
