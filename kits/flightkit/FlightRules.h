#pragma once
// What the kit's damage handling tells the game when a plane is destroyed.
//
// - DeathHandler: the game puts one (or more) on a plane; when the plane's
//   hit points run out, each on the plane's object gets OnDead(killer), the
//   killer being the object whose shot made the kill, or nullptr when none
//   did (direct damage, a shooter already gone).
// - FlightRules: the game registers one; when the plane carrying the player
//   marker is destroyed, its GameOver() is called, once per death. With none
//   registered the death is logged as a warning and otherwise goes unheard.
//
// A registered FlightRules that is a scene component is held by a
// generation-checked reference, so it reads as none once destroyed;
// eng::resetStatics() clears it.
namespace eng {
class GameObject;
}

namespace kits::flightkit {

class DeathHandler {
public:
    virtual ~DeathHandler() = default;
    virtual void OnDead(eng::GameObject* killer) = 0;
};

class FlightRules {
public:
    virtual ~FlightRules() = default;
    virtual void GameOver() = 0;

    // The one the player's death is reported to; nullptr for none.
    static void set(FlightRules* rules);
    static FlightRules* current();
};

} // namespace kits::flightkit
