#pragma once
// The sites of the snow levels: the ground, the three candidate terrains (run
// assets, so a dig outlives a reload until the level resets it), the terrain
// deformer on the mission manager's object with the truck loads, piles,
// notices and particles it shows, the checkpoint of each driving level and
// the fill-angle sensor where the excavator digs at each loading level.
#include "content/DataFile.h"

namespace eng {
class GameObject;
class Scene;
} // namespace eng

namespace content {

// The layer of the site sensors that must see the bucket. The bucket's own
// sensor is a trigger and two triggers never meet, so these volumes are
// solid; the machines' ground and obstacle rays leave this layer out, so
// nothing drives on them.
inline constexpr int sensorLayer = 9;

// `data` is content/data/machines.json; `manager` the object tagged
// "ExcavatorManager"; `truck` the dumper truck's root.
void addSnowSites(eng::Scene& scene, eng::GameObject& manager, eng::GameObject& truck,
                  const DataField& data);

} // namespace content
