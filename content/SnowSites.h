#pragma once
// The sites of the snow levels: the ground, the three candidate terrains (run
// assets, so a dig outlives a reload until the level resets it), the terrain
// deformer on the mission manager's object with the truck loads, piles,
// notices and particles it shows, and the checkpoint of each driving level.
#include "content/DataFile.h"

namespace eng {
class GameObject;
class Scene;
} // namespace eng

namespace content {

// `data` is content/data/machines.json; `manager` the object tagged
// "ExcavatorManager"; `truck` the dumper truck's root.
void addSnowSites(eng::Scene& scene, eng::GameObject& manager, eng::GameObject& truck,
                  const DataField& data);

} // namespace content
