#pragma once
// The snow machines of "Snow_GP": the excavator, the dumper truck and the
// wheel loader with their bodies, vehicle controllers and moving parts; the
// rigs that turn those parts; the mode groups and buttons; the vehicle camera,
// minimap, touch hint and machine audio; and the mission manager holding them
// all, with the level poses from content/data/machines.json.
namespace eng {
class GameObject;
class Scene;
} // namespace eng

namespace content {

// Returns the mission manager's object (tagged "ExcavatorManager").
// `drivoCanvas` holds the on-screen driving controls.
eng::GameObject& addSnowMachines(eng::Scene& scene, eng::GameObject& canvas,
                                 eng::GameObject& drivoCanvas);

} // namespace content
