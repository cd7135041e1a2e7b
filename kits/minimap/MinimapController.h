#pragma once
// Stand-in for the minimap package's controller: after each frame's updates it
// moves its own object over the player (the player's x and z; its own height
// is kept, so the map camera or marker stays at its altitude). Without a
// player, or once the player is destroyed, it stays where it is.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace kits::minimap {

class MinimapController : public eng::BehaviourOf<MinimapController> {
public:
    eng::Ref<eng::Transform> player;

    void setPlayer(eng::Transform& followed);

    void lateUpdate() override;
};

} // namespace kits::minimap
