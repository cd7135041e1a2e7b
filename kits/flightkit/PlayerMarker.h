#pragma once
// Marks the player's plane: the kit's enemies aim at the plane carrying it,
// the player's death is the destruction of that plane, and the game tells a
// kill by the player by it.
#include "engine/core/Component.h"

namespace kits::flightkit {

class PlayerMarker : public eng::ComponentOf<PlayerMarker> {};

// The active plane carrying the marker, or nullptr.
eng::GameObject* findPlayerPlane();

} // namespace kits::flightkit
