#pragma once
// Takes a creature out of play once it has strayed too far from the player:
// every 5 seconds, from 10 seconds after it started, a creature farther than
// 190 units is removed (a copied one destroyed, a pooled one handed back).
// The creature spawner asks repeatfunctionnew() whether it stands beyond 30.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string_view>

namespace eng {
class Collider;
}

class dinodestroy : public eng::BehaviourOf<dinodestroy> {
public:
    static constexpr std::string_view PlayerTag = "Player";
    static constexpr float firstCheck = 10.0f;
    static constexpr float checkEvery = 5.0f;
    static constexpr float destroyDelay = 3.0f;

    eng::Ref<eng::GameObject> Player; // the object tagged "Player" when not set
    float Distance = 0.0f;            // to the player, refreshed every frame

    void start() override;
    void update() override;
    void onTriggerExit(eng::Collider& other) override;

    void repeatfunction();
    bool repeatfunctionnew();
    float checkDistance() const { return Distance; }

    bool playerInside() const { return check; }

    const eng::Operations& operations() const override;

private:
    void destroyCopy();
    void takeOutOfPlay();

    bool check = true;
    float Range = 190.0f;
    float Range1 = 30.0f;
    bool Instantiated = false;
};
