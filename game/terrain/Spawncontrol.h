#pragma once
// Keeps a spawn marker at the player's pose: at start, and each time the
// player's machine (tagged "Player") leaves this trigger volume.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>

class Spawncontrol : public eng::BehaviourOf<Spawncontrol> {
public:
    eng::Ref<eng::GameObject> SpawnObj; // the spawn marker
    eng::Ref<eng::GameObject> Player;   // the player's machine

    void start() override;
    void onTriggerEnter(eng::Collider& col) override;
    void onTriggerExit(eng::Collider& col) override;

private:
    void follow();
    std::string where() const;
};
