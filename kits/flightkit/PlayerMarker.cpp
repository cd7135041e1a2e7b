/*
 * Finds the player's plane by searching for its marker on each call, caching nothing.
 */
#include "kits/flightkit/PlayerMarker.h"

#include "engine/core/GameObject.h"

namespace kits::flightkit {

eng::GameObject* findPlayerPlane() {
    PlayerMarker* marker = eng::findObjectOfType<PlayerMarker>();
    return marker == nullptr ? nullptr : &marker->gameObject();
}

} // namespace kits::flightkit
