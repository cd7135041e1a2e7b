#pragma once
// A snow-mission scene for the digging cycle and the excavator controls: the
// mission's RaiseLowerTerrain with every object it is given, three small
// terrains, a snow volume tagged "Terrain", a truck whose bed is tagged
// "Truck", and an excavator whose bucket carries the Digger (a trigger on a
// kinematic body moved by its transform). The objective tracker counts the
// mission's reports.
#include "content/SnowMissions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"
#include "game/flow/ObjectiveHandler.h"
#include "game/machines/ExcavatorManager.h"
#include "game/state/GlobalScripts.h"
#include "game/terrain/Digger.h"
#include "game/terrain/RaiseLowerTerrain.h"
#include "kits/vehicle/ShowcaseCamera.h"
#include "kits/vehicle/VehicleCamera.h"
#include "tests/support/TestEngine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace digging_tests {

// Where the bucket is put: in the snow, over the truck bed, in the air.
inline const eng::Vec3 InSnow{20.0f, 0.5f, 20.0f};
inline const eng::Vec3 OverTruck{40.0f, 1.5f, 20.0f};
// Between the snow, which ends at x = 23, and the bed, which begins at x = 38, and far above both,
// so coming here ends either contact.
inline const eng::Vec3 InTheAir{30.0f, 12.0f, 20.0f};

// More than the one report a mission should give, so a second report would still lower the count
// and be noticed.
constexpr int ReportsNeeded = 5;
constexpr float Flat = 0.5f;

// Position and scale both grow with the index, so a check of the load tells which pose was used:
// index 3 gives y = 1.3 and a height scale of 0.8.
inline eng::Vec3 mudPose(int i) {
    return {40.0f, 1.0f + 0.1f * static_cast<float>(i), 20.0f};
}
inline eng::Vec3 mudScale(int i) {
    return {1.0f, 0.2f * static_cast<float>(i + 1), 1.0f};
}
inline eng::Vec3 pilePose(int i) {
    return {60.0f + static_cast<float>(i), 0.0f, 20.0f};
}

class DiggingSceneTest : public testing_support::EngineTest {
protected:
    using Wire = std::function<void(eng::Scene&)>;

    // Each start begins from process-start state, so a table of levels can
    // run in one test; the snow levels' kinds come from the data, as in the
    // game's own build.
    void startLevel(int level, Wire wire = {}) {
        eng::resetStatics();
        GlobalScripts::CurrLevelIndex = level;
        start(eng::SceneRegistry().add("Snow_GP", [wire](eng::Scene& s) {
            content::loadSnowMissions();
            build(s);
            if (wire) {
                wire(s);
            }
        }));
        engine().frame();
        ObjectiveHandler::instance->InitObjeiveMech();
    }

    RaiseLowerTerrain& deformer() { return *RaiseLowerTerrain::instance; }
    // The tracker counts down, so 4 enemies left means 5 - 4 = 1 report.
    int reports() const { return ReportsNeeded - ObjectiveHandler::instance->Enemies; }
    kits::vehicle::VehicleCamera& camera() {
        return *object("DrivoCmara").getComponent<kits::vehicle::VehicleCamera>();
    }
    eng::Vec3 at(const std::string& path) { return object(path).transform().position(); }
    eng::Vec3 scaleOf(const std::string& path) { return object(path).transform().localScale(); }
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }

    // Moves the excavator (its bucket hangs at its root) and lets physics see it.
    void bucketTo(eng::Vec3 where) {
        object("Excavator").transform().setPosition(where);
        frames(3);
    }
    // Digs the bucket full in the snow: in the ground, moved, at the fill angle.
    void fillBucket() {
        // The flags are raised after the bucket has arrived, since digging needs the contact with
        // the snow as well as a moved bucket at the fill angle.
        bucketTo(InSnow);
        GlobalScripts::bucketMoved = true;
        GlobalScripts::RequiredAngleFill = true;
        frames(1);
    }
    // Tips a filled bucket over the truck bed, as the rig does.
    void tipOverTruck() {
        bucketTo(OverTruck);
        // Filling has cleared this flag, and a full bucket over the truck keeps its snow until it
        // counts as moved again.
        GlobalScripts::bucketMoved = true;
        GlobalScripts::RequiredAngleEmpty = true;
        frames(1);
        // Left set, it would let the next full bucket spill before it reaches the bed, because
        // tipping in the air empties a bucket without loading the truck.
        GlobalScripts::RequiredAngleEmpty = false;
    }
    void loadOnce() {
        fillBucket();
        tipOverTruck();
    }

    // The position is in world space even for a child. With the default, "Load" under the truck at
    // (40, 0, 20) sits at the world's origin, so finding it at a mud pose later proves that it was
    // moved.
    static eng::GameObject& thing(eng::Scene& s, const std::string& name, eng::GameObject* parent,
                                  bool active, eng::Vec3 position = {}) {
        eng::GameObject& o = s.createObject(name, parent);
        o.transform().setPosition(position);
        o.setActive(active);
        return o;
    }
    static eng::GameObject& solid(eng::Scene& s, const std::string& name, eng::GameObject* parent,
                                  eng::Vec3 position, eng::Vec3 size, const std::string& tag) {
        eng::GameObject& o = thing(s, name, parent, true, position);
        o.tag = tag;
        o.addComponent<eng::BoxCollider>().size = size;
        return o;
    }

private:
    static eng::Terrain& field(eng::Scene& s, const std::string& name) {
        eng::GameObject& o = s.createObject(name);
        auto& terrain = o.addComponent<eng::Terrain>();
        // 65 samples over 64 m put them 1 m apart, so world x and z are also sample indices. Each
        // field has its own data, and digging in one leaves the others flat.
        terrain.terrainData = std::make_shared<eng::TerrainData>(65, eng::Vec3(64, 10, 64), 16, 2);
        std::vector<float> heights(65 * 65, Flat);
        terrain.terrainData->setHeights(0, 0, 65, 65, heights);
        return terrain;
    }

    static void objectives(eng::Scene& s) {
        eng::GameObject& holder = s.createObject("Objectives");
        auto& tracker = holder.addComponent<ObjectiveHandler>();
        Objective kill;
        kill.type = ObjectiveTypes::Kill;
        for (int i = 0; i < ReportsNeeded; ++i) {
            kill.AsociatedObjects.push_back(
                {false, &thing(s, "Target" + std::to_string(i), &holder, false)});
        }
        // The same objective is entered for indices 0 to 8, so the level a test picks has an entry
        // to count with.
        for (int level = 0; level <= 8; ++level) {
            tracker.AllObjectives.push_back(Level{{kill}});
        }
    }

    static void build(eng::Scene& s) {
        objectives(s);
        eng::GameObject& managers = s.createObject("Managers");
        managers.tag = "ExcavatorManager";
        auto& m = managers.addComponent<ExcavatorManager>();
        m.setEnabled(false); // only its camera is used here
        m.Excavator = &thing(s, "ParkedExcavator", nullptr, true);
        m.truck = &thing(s, "ParkedTruck", nullptr, true);
        eng::GameObject& cam = s.createObject("DrivoCmara");
        cam.addComponent<kits::vehicle::VehicleCamera>();
        cam.addComponent<kits::vehicle::ShowcaseCamera>().setEnabled(false);
        m.DrivoCmara = &cam;

        auto& d = managers.addComponent<RaiseLowerTerrain>();
        for (int i = 0; i < 3; ++i) {
            d.Terrain.push_back(&field(s, "Field" + std::to_string(i)));
        }
        d.myTerrain = d.Terrain[0];
        d.SmoothArea = 0;

        solid(s, "Snow", nullptr, {20, 0, 20}, {6, 2, 6}, "Terrain");

        eng::GameObject& truck = s.createObject("Truck");
        truck.transform().setPosition({40, 0, 20});
        solid(s, "TruckBed", &truck, {40, 1, 20}, {4, 1, 4}, "Truck");
        d.TruckCol = &thing(s, "TruckCol", &truck, true);
        d.MudOBJ = &thing(s, "Load", &truck, false);
        d.MudOBJ1 = &thing(s, "Load1", &truck, false);
        d.OutsideMudOBj = &thing(s, "Pile", &truck, false);
        d.OutsideMudOBj1 = &thing(s, "Pile1", &truck, false);
        d.TruckEmptyParticals = &thing(s, "Dump", &truck, false);
        d.TruckEmptyParticals1 = &thing(s, "Dump1", &truck, false);
        eng::GameObject& poses = s.createObject("Poses");
        for (int i = 0; i < 5; ++i) {
            eng::GameObject& p = thing(s, "Mud" + std::to_string(i), &poses, true, mudPose(i));
            p.transform().setLocalScale(mudScale(i));
            d.MudPosition.push_back(&p.transform());
            // The notices start shown, so one found hidden later had its timer run, and one still
            // shown was never started.
            d.FilledText.push_back(
                &thing(s, "Notice" + std::to_string(i), &poses, true).transform());
        }
        // Four poses: the pile appears at the first and ends at the last after the three steps of
        // the emptying routine.
        for (int i = 0; i < 4; ++i) {
            d.OutsideMudPosition.push_back(
                &thing(s, "PilePos" + std::to_string(i), &poses, true, pilePose(i)).transform());
        }
        d.particals.push_back(&thing(s, "Particles0", nullptr, false));
        d.particals.push_back(&thing(s, "Particles1", nullptr, false));

        eng::GameObject& excavator = s.createObject("Excavator");
        excavator.transform().setPosition(InTheAir);
        auto& body = excavator.addComponent<eng::RigidBody>();
        // Kinematic and without gravity, the excavator stays exactly where bucketTo puts it, also
        // at 12 m in the air.
        body.isKinematic = true;
        body.useGravity = false;
        eng::GameObject& bucket = s.createObject("Bucket", &excavator);
        auto& volume = bucket.addComponent<eng::BoxCollider>();
        volume.isTrigger = true;
        // ForLoadersOnly is not set here, unlike on the loader's bucket.
        bucket.addComponent<Digger>().Position = &managers;
        d.BucketMud = &thing(s, "BucketSnow", &bucket, false);
        d.BucketMud1 = &thing(s, "BucketSnow1", &bucket, false);
    }
};

} // namespace digging_tests
