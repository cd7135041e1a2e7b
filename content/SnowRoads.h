#pragma once
// The roads of the snow levels, from content/data/roads.json: the guided
// route of each driving machine (its WayPointSystem with arrow, sounds,
// crash effects and paint, and the waypoint groups under the levels' content
// roots), and level 8's road network: walls, rows of snow, the snow box the
// loader pushes, the loader bucket's fill stages, the spawn zone and the
// traffic on the side roads.
namespace eng {
class GameObject;
class Scene;
class Transform;
} // namespace eng

namespace content {

struct RoadMachines {
    eng::GameObject& truck;
    eng::GameObject& excavator;
    eng::GameObject& loader;      // the root, with the vehicle controller
    eng::GameObject& loaderBody;  // the child holding the loader's collider
    eng::Transform& loaderBucket; // the loader's bucket part
    eng::GameObject& manager;     // carries the mission's RaiseLowerTerrain
};

void addSnowRoads(eng::Scene& scene, const RoadMachines& machines);

} // namespace content
