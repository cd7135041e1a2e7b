/*
 * Builds the places where the snow machines work: the ground, three candidate terrains, the
 * deformer that digs them, and the target and sensor boxes of the levels. The terrains are made
 * before the deformer, which is given pointers to them. The boxes go under the Levels/LevelN
 * roots, which must be in the scene beforehand. The deformer is added to the caller's manager,
 * where addSnowRoads later looks it up.
 */
#include "content/SnowSites.h"

#include "content/SceneKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainAssets.h"
#include "game/machines/Checkpoint.h"
#include "game/machines/settrigger.h"
#include "game/terrain/RaiseLowerTerrain.h"

#include <fmt/format.h>

#include <string>

namespace content {
namespace {

constexpr int candidateTerrains = 3;
constexpr float placeLimit = 10'000.0f;

// A terrain object tagged "Terrain" whose data is the run's asset of that
// name, so a dig outlives a reload of the scene until the level resets it.
eng::Terrain& addTerrain(eng::Scene& scene, int index, const DataField& data) {
    const int resolution = data["resolution"].wholeNumber(2, 4097);
    const eng::Vec3 size = data["size"].vector3(placeLimit);
    const float startHeight = data["startHeight"].number(0.0f, 1.0f);
    // Terrains start hidden.
    eng::GameObject& object = addPanel(scene, nullptr, fmt::format("Terrain{}", index), false);
    object.tag = "Terrain";
    // The object's position is the terrain's low corner, so half the width and depth centre it on
    // the origin. Going down by the start height puts the untouched surface at y = 0: with a
    // height of 20 and a start of 0.5 the object lies at -10, and the surface 10 above it.
    object.transform().setPosition({-size.x / 2.0f, -startHeight * size.y, -size.z / 2.0f});
    auto& terrain = object.addComponent<eng::Terrain>();
    // The index in the asset's name keeps the digs of the three terrains apart.
    terrain.terrainData =
        eng::TerrainAssets::getOrCreate(fmt::format("SnowTerrain{}", index), resolution, size,
                                        data["alphamapResolution"].wholeNumber(1, 4096),
                                        data["layers"].wholeNumber(1, 8), startHeight);
    object.addComponent<eng::TerrainCollider>();
    return terrain;
}

// The ground under everything, at the bottom of the terrains' height range.
void addGround(eng::Scene& scene, const DataField& data) {
    eng::GameObject& ground = scene.createObject("Ground");
    ground.tag = "Ground";
    auto& box = ground.addComponent<eng::BoxCollider>();
    box.size = data["size"].vector3(placeLimit);
    // The data gives the upper face, and the box hangs below it. A top of -10 with a height of 2
    // puts the centre at -11.
    box.center = {0.0f, data["top"].number(-placeLimit, placeLimit) - box.size.y / 2.0f, 0.0f};
}

// A box standing on its data's position, inside the content root of `level`.
eng::GameObject& addLevelVolume(eng::Scene& scene, int level, const DataField& data,
                                std::string name, bool trigger) {
    // The level number comes from the key in the data, so a key for a level without a root fails
    // here, before the object is created.
    eng::GameObject* root = scene.findByPath(fmt::format("Levels/Level{}", level));
    if (root == nullptr) {
        data.fail(fmt::format("level {} has no content root Levels/Level{}", level, level));
    }
    eng::GameObject& object = scene.createObject(std::move(name), root);
    object.transform().setPosition(data["position"].vector3(placeLimit));
    auto& volume = object.addComponent<eng::BoxCollider>();
    volume.size = data["size"].vector3(placeLimit);
    // Half the height lifts the box onto its position: 3 high, it gets its centre at 1.5.
    volume.center = {0.0f, volume.size.y / 2.0f, 0.0f};
    volume.isTrigger = trigger;
    return object;
}

// Calls `add(level, entry)` for each level the data names by its index.
template <class Add> void forEachLevelIn(const DataField& data, Add&& add) {
    // Keys are level numbers written as text, "0" to "9", visited in rising order whatever their
    // order in the data. A level without a key is skipped, and a key outside that range is not
    // looked at.
    for (int level = 0; level < 10; ++level) {
        if (data.has(std::to_string(level))) {
            add(level, data[std::to_string(level)]);
        }
    }
}

// The target of each driving level.
void addCheckpoints(eng::Scene& scene, const DataField& data) {
    // The checkpoint is a trigger, so a machine can drive into it.
    forEachLevelIn(data, [&scene](int level, const DataField& entry) {
        addLevelVolume(scene, level, entry, "Checkpoint", true).addComponent<Checkpoint>();
    });
}

// The fill-angle sensor where the excavator digs at each loading level: a
// solid box on the sensor layer, so that the bucket's trigger meets it.
void addDiggingSites(eng::Scene& scene, const DataField& data) {
    forEachLevelIn(data, [&scene](int level, const DataField& entry) {
        eng::GameObject& sensor = addLevelVolume(scene, level, entry, "FillAngleSensor", false);
        sensor.layer = sensorLayer;
        sensor.addComponent<settrigger>();
    });
}

// Makes a child that starts hidden, used for things to be shown later as well as for bare poses.
eng::GameObject& addMarker(eng::Scene& scene, eng::GameObject& parent, std::string name) {
    return addPanel(scene, &parent, std::move(name), false);
}

// The terrain deformer on the manager's object, with the truck loads, piles,
// notices and particles it shows.
void addDeformer(eng::Scene& scene, eng::GameObject& manager, eng::GameObject& truck,
                 std::vector<eng::Terrain*> terrains) {
    auto& deformer = manager.addComponent<RaiseLowerTerrain>();
    // The deformer's list keeps the order of creation, and the first terrain becomes the current
    // one. The vector must not be empty, because front() needs an element.
    for (eng::Terrain* terrain : terrains) {
        deformer.Terrain.push_back(terrain);
    }
    deformer.myTerrain = terrains.front();
    // The loads and their poses are children of the truck, so they ride along with it. The waste
    // site, the notices and the bucket effects are created without a parent and do not follow it.
    eng::GameObject& loads = scene.createObject("TruckLoads", &truck);
    deformer.MudOBJ = &addMarker(scene, loads, "MudOBJ");
    deformer.MudOBJ1 = &addMarker(scene, loads, "MudOBJ1");
    deformer.TruckCol = &addMarker(scene, loads, "TruckCol");
    deformer.TruckCol->tag = "Truck";
    for (int i = 0; i < 5; ++i) {
        deformer.MudPosition.push_back(
            &addMarker(scene, loads, fmt::format("MudPosition{}", i)).transform());
    }
    eng::GameObject& site = scene.createObject("WasteSite");
    deformer.OutsideMudOBj = &addMarker(scene, site, "OutsideMudOBj");
    deformer.OutsideMudOBj1 = &addMarker(scene, site, "OutsideMudOBj1");
    for (int i = 0; i < 4; ++i) {
        eng::Transform& pose =
            addMarker(scene, site, fmt::format("OutsideMudPosition{}", i)).transform();
        // The poses climb in steps of 0.4, giving heights of 0, 0.4, 0.8 and 1.2. Their order in
        // the list is the order of the pile's growth.
        pose.setLocalPosition({0.0f, 0.4f * static_cast<float>(i), 0.0f});
        deformer.OutsideMudPosition.push_back(&pose);
    }
    deformer.TruckEmptyParticals = &addMarker(scene, site, "TruckEmptyParticals");
    deformer.TruckEmptyParticals1 = &addMarker(scene, site, "TruckEmptyParticals1");
    eng::GameObject& notices = scene.createObject("LoadNotices");
    for (int i = 0; i < 5; ++i) {
        deformer.FilledText.push_back(
            &addMarker(scene, notices, fmt::format("FilledText{}", i)).transform());
    }
    eng::GameObject& effects = scene.createObject("BucketEffects");
    deformer.BucketMud = &addMarker(scene, effects, "BucketMud");
    deformer.BucketMud1 = &addMarker(scene, effects, "BucketMud1");
    deformer.particals = {&addMarker(scene, effects, "BucketParticals"),
                          &addMarker(scene, effects, "BucketParticals1")};
}

} // namespace

void addSnowSites(eng::Scene& scene, eng::GameObject& manager, eng::GameObject& truck,
                  const DataField& data) {
    addGround(scene, data["ground"]);
    std::vector<eng::Terrain*> terrains;
    for (int i = 0; i < candidateTerrains; ++i) {
        // The three candidates are built from the same entry, so they have the same size and lie
        // in the same place.
        terrains.push_back(&addTerrain(scene, i, data["terrain"]));
    }
    // This has to follow the loop above, since the deformer takes its first terrain from the
    // finished list.
    addDeformer(scene, manager, truck, terrains);
    addCheckpoints(scene, data["checkpoints"]);
    addDiggingSites(scene, data["diggingSites"]);
}

} // namespace content
