#pragma once
// "AirCombat", the air battle opened from the mode list: the player's plane
// (flown by its plane script, with its animated cannons, its camera rig and
// the flight kit's weapons), four enemy planes circling the battle centre,
// the battle's score keeping and HUD, a drawing board the pointer paints on,
// wrecks that break apart where planes go down, and the level controller
// with its dialogs. Its numbers come from content/data/aircombat.json.
namespace eng {
class Scene;
}

namespace content {

void buildAirCombatScene(eng::Scene& scene);

} // namespace content
