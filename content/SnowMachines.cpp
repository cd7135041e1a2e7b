#include "content/SnowMachines.h"

#include "content/DataFile.h"
#include "content/MachineLooks.h"
#include "content/SceneKit.h"
#include "content/SnowRoads.h"
#include "content/SnowSites.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/machines/AudioController.h"
#include "game/machines/ExcavatorChainRotation.h"
#include "game/machines/ExcavatorManager.h"
#include "game/machines/FreeLookCam.h"
#include "game/machines/FreeLookCam1.h"
#include "game/state/GlobalScripts.h"
#include "game/terrain/Digger.h"
#include "game/terrain/ExcavatorController.h"
#include "kits/minimap/MinimapController.h"
#include "kits/vehicle/DrivingControls.h"
#include "kits/vehicle/MobileButtons.h"
#include "kits/vehicle/ShowcaseCamera.h"
#include "kits/vehicle/VehicleCamera.h"
#include "kits/vehicle/VehicleCameraSettings.h"
#include "kits/vehicle/VehicleController.h"

#include <fmt/format.h>

#include <array>
#include <memory>
#include <string>
#include <utility>

namespace content {
namespace {

constexpr int machineLayer = 8;
constexpr int snowLevels = 9;
constexpr float groundClearance = 0.1f;
constexpr float poseLimit = 10'000.0f;

// One machine: its root (the object the sensors compare by name) and the two
// parts a rig turns: its target takes the rig's second angle (a bucket's
// curl), its `Target2` the first (an arm's lift, a bed's tilt). With a mount
// the rig's angles are taken in the mount's frame, so the parts ride on it.
struct Machine {
    eng::GameObject& root;
    eng::Transform& target;
    eng::Transform& target2;
    eng::Transform* mount = nullptr;
};

// A pose object the manager reads: a world position and a heading.
eng::Transform& addPose(eng::Scene& scene, eng::GameObject& parent, std::string name,
                        const DataField& pose) {
    eng::GameObject& object = scene.createObject(std::move(name), &parent);
    object.transform().setPosition(pose["position"].vector3(poseLimit));
    object.transform().setEulerAngles({0.0f, pose["yaw"].number(-360.0f, 360.0f), 0.0f});
    return object.transform();
}

eng::Transform& addPart(eng::Scene& scene, eng::GameObject& parent, std::string name,
                        eng::Vec3 offset) {
    eng::GameObject& part = scene.createObject(std::move(name), &parent);
    part.transform().setLocalPosition(offset);
    return part.transform();
}

// The engine's looping sound, on a child of the machine's root; the vehicle
// controller plays it while the machine moves.
void addEngineSound(eng::Scene& scene, eng::GameObject& root, const char* clip) {
    auto& sound = scene.createObject("EngineSound", &root).addComponent<eng::AudioSource>();
    sound.clip = eng::AudioClip{clip};
    sound.loop = true;
    sound.volume = 0.0f; // silent until the machine moves
    root.getComponent<kits::vehicle::VehicleController>()->engineSound = &sound;
}

// A machine body: a solid box on a kinematic body, driven by its vehicle
// controller and followed by the vehicle camera at its own distance. The box
// sits on `collider`: the root itself, or a child of it.
void equipMachineBody(eng::GameObject& root, eng::Vec3 size, eng::GameObject& collider) {
    root.layer = machineLayer;
    collider.layer = machineLayer;
    auto& body = collider.addComponent<eng::BoxCollider>();
    // The body rides a hand's width above the wheels' ground: the machine
    // follows the ground by its rays, and a body resting on the terrain would
    // make the physics test every triangle under it every step.
    body.size = size;
    body.center = {0.0f, size.y / 2.0f + groundClearance, 0.0f};
    root.addComponent<eng::RigidBody>().isKinematic = true;
    root.addComponent<kits::vehicle::VehicleController>().layerMask =
        eng::Physics::allLayers & ~(1 << sensorLayer);
    root.addComponent<kits::vehicle::VehicleCameraSettings>();
}

eng::GameObject& addMachineBody(eng::Scene& scene, std::string name, eng::Vec3 size) {
    eng::GameObject& root = scene.createObject(std::move(name));
    equipMachineBody(root, size, root);
    return root;
}

// An arm with a bucket at its end: the arm lifts (Target2), the bucket curls
// (target). Each shows in its look, the arm reaching to the bucket.
Machine addArmAndBucket(eng::Scene& scene, eng::GameObject& root, eng::GameObject& mount,
                        const char* arm, const char* bucket, eng::Vec3 armOffset,
                        eng::Vec3 bucketOffset, const DataField& looks) {
    eng::Transform& armPart = addPart(scene, mount, arm, armOffset);
    eng::Transform& bucketPart = addPart(scene, armPart.gameObject(), bucket, bucketOffset);
    addLook(armPart.gameObject(), looks[arm], bucketOffset);
    addLook(bucketPart.gameObject(), looks[bucket]);
    return {root, bucketPart, armPart};
}

// The crawler tracks scroll their texture while the excavator drives.
void addTracks(eng::Scene& scene, eng::GameObject& excavator, const DataField& look) {
    const auto track = std::make_shared<eng::Material>("TrackMaterial");
    for (const auto& [name, x] : {std::pair{"LeftTrack", -1.2f}, std::pair{"RightTrack", 1.2f}}) {
        eng::GameObject& part = addPart(scene, excavator, name, {x, 0.5f, 0.0f}).gameObject();
        part.addComponent<eng::MeshRenderer>().sharedMaterial = track;
        part.addComponent<ExcavatorChainRotation>().Excavator = &excavator;
        addLook(part, look);
    }
}

// A rig (hidden until its mode shows it): rig -> pivot -> camera, turning two
// machine parts.
template <class Rig>
Rig& addRig(eng::Scene& scene, eng::GameObject& group, std::string name, const Machine& machine) {
    eng::GameObject& holder = addPanel(scene, &group, std::move(name), false);
    eng::GameObject& pivot = scene.createObject("Pivot", &holder);
    scene.createObject("Camera", &pivot);
    auto& rig = holder.addComponent<Rig>();
    rig.m_AutoTargetPlayer = false;
    rig.m_Target = &machine.target;
    rig.Target2 = &machine.target2;
    rig.m_Mount = machine.mount;
    return rig;
}

void setIfGiven(float& limit, const DataField& limits, const char* name) {
    if (limits.has(name)) {
        limit = limits[name].number(0.0f, 180.0f);
    }
}

// The limits a rig's data gives, in degrees; the others keep their defaults.
void tuneLimits(MachineRig& rig, const DataField& limits) {
    setIfGiven(rig.m_TiltMax, limits, "m_TiltMax");
    setIfGiven(rig.m_TiltMin, limits, "m_TiltMin");
}

void tuneLimits(FreeLookCam1& rig, const DataField& limits) {
    tuneLimits(static_cast<MachineRig&>(rig), limits);
    setIfGiven(rig.TiltMax1, limits, "TiltMax1");
    setIfGiven(rig.TiltMin1, limits, "TiltMin1");
}

template <class Rig> void tuneRig(Rig& rig, const DataField& rigs) {
    if (rigs.has(rig.gameObject().name)) {
        tuneLimits(rig, rigs[rig.gameObject().name]);
    }
}

struct Machines {
    Machine excavatorCab; // cab (target) and boom (Target2), for the cab and boom rig
    Machine excavatorArm; // bucket and arm
    Machine truck;        // the bed rig's follow point and the bed
    Machine loader;       // bucket and arm
    eng::GameObject& ram;
    eng::GameObject& loaderBody; // the child holding the loader's collider
};

// The excavator's cab turns on its body; the boom, arm and bucket ride on
// the cab, at the lengths the data gives. Every moving part shows in its
// look (the data's `looks`), the boom reaching to the arm's joint.
Machines addMachines(eng::Scene& scene, const DataField& data) {
    const DataField reach = data["excavatorArm"];
    const DataField looks = data["looks"];
    eng::GameObject& excavator = addMachineBody(scene, "Excavator", {3.0f, 3.0f, 6.0f});
    addEngineSound(scene, excavator, "ExcavatorEngine");
    eng::Transform& cab = addPart(scene, excavator, "Cab", {0.0f, 3.0f, 0.0f});
    addLook(cab.gameObject(), looks["Cab"]);
    eng::Transform& boom =
        addPart(scene, cab.gameObject(), "Boom", reach["boomFoot"].vector3(poseLimit));
    const eng::Vec3 armJoint{0.0f, 0.0f, reach["boom"].number(0.5f, 50.0f)};
    addLook(boom.gameObject(), looks["Boom"], armJoint);
    Machine arm = addArmAndBucket(scene, excavator, boom.gameObject(), "Arm", "Bucket", armJoint,
                                  {0.0f, 0.0f, reach["arm"].number(0.5f, 50.0f)}, looks);
    arm.mount = &cab;
    addTracks(scene, excavator, looks["Track"]);

    // The bed rig tilts the bed (its Target2) on its frame. The rig's target,
    // the point it follows, stands beside the bed rather than above it: the
    // rig turns its target too, and a parent turned turns the bed with it.
    eng::GameObject& truck = addMachineBody(scene, "Truck", {3.0f, 3.5f, 8.0f});
    addEngineSound(scene, truck, "TruckEngine");
    eng::Transform& frame = addPart(scene, truck, "BedFrame", {0.0f, 2.0f, -1.0f});
    eng::Transform& bed = addPart(scene, frame.gameObject(), "Bed", {0.0f, 0.5f, 0.0f});
    // The truck's own look, lower than its collider, leaves the bed in sight.
    addLook(truck, looks["Truck"]);
    addLook(bed.gameObject(), looks["Bed"]);
    eng::Transform& bedRigTarget = addPart(scene, truck, "BedRigTarget", {0.0f, 2.5f, -1.0f});
    eng::GameObject& ram = addPart(scene, truck, "Ram", {0.0f, 1.5f, 1.0f}).gameObject();
    addLook(ram, looks["Ram"]); // the bed rig stretches and pitches it as the bed rises

    // The loader's root is "Wheel Loader"; its collider sits on the child
    // "wheel loader", the name the checkpoints and site sensors look for.
    eng::GameObject& loader = scene.createObject("Wheel Loader");
    eng::GameObject& loaderBody = scene.createObject("wheel loader", &loader);
    loaderBody.tag = "Player";
    equipMachineBody(loader, {3.0f, 3.0f, 6.0f}, loaderBody);
    addEngineSound(scene, loader, "LoaderEngine");
    eng::Transform& mount = addPart(scene, loader, "LoaderMount", {0.0f, 1.2f, 2.0f});
    // The bucket hangs low before the wheels, skimming the road.
    const Machine loaderArm =
        addArmAndBucket(scene, loader, mount.gameObject(), "LoaderArm", "LoaderBucket",
                        {0.0f, 0.0f, 2.0f}, {0.0f, -0.9f, 1.5f}, looks);
    return {{excavator, cab, boom, &excavator.transform()},
            arm,
            {truck, bedRigTarget, bed},
            loaderArm,
            ram,
            loaderBody};
}

struct ModeGroups {
    std::vector<eng::Ref<eng::GameObject>> drivo;
    std::vector<eng::Ref<eng::GameObject>> excavator;
    std::vector<eng::Ref<eng::GameObject>> truck;
    std::vector<eng::Ref<eng::GameObject>> loader;
};

// The pedals and steering every machine is driven through. They sit on the
// driving canvas, which Play shows in every mode, and in the driving group,
// which only the driving mode shows: in an operating mode no machine drives.
eng::GameObject& addDrivingControls(eng::Scene& scene, eng::GameObject& drivoCanvas,
                                    const Machines& m) {
    eng::GameObject& panel = addPanel(scene, &drivoCanvas, "DrivingControls");
    auto& controls = panel.addComponent<kits::vehicle::DrivingControls>();
    for (eng::GameObject* machine : {&m.excavatorCab.root, &m.truck.root, &m.loader.root}) {
        machine->getComponent<kits::vehicle::VehicleController>()->controls = &controls;
    }
    return panel;
}

ModeGroups addModeGroups(eng::Scene& scene, eng::GameObject& canvas, eng::GameObject& drivoCanvas,
                         const Machines& m, const DataField& limits) {
    ModeGroups groups;
    groups.drivo = {&drivoCanvas, &addPanel(scene, &canvas, "DriveHud"),
                    &addPanel(scene, &canvas, "SteeringWheel", false),
                    &addPanel(scene, &canvas, "Pedals", false),
                    &addDrivingControls(scene, drivoCanvas, m)};

    // The rigs stand under one holder, each shown only in its mode.
    eng::GameObject& rigs = scene.createObject("MachineRigs");
    auto& cabRig = addRig<FreeLookCam>(scene, rigs, "CabRig", m.excavatorCab);
    auto& armRig = addRig<FreeLookCam1>(scene, rigs, "ArmRig", m.excavatorArm);
    armRig.checkforExcavatoronly = true;
    tuneRig(cabRig, limits);
    tuneRig(armRig, limits);
    groups.excavator = {&cabRig.gameObject(), &armRig.gameObject(),
                        &addPanel(scene, &canvas, "ExcavatorControls", false)};

    auto& bedRig = addRig<FreeLookCam1>(scene, rigs, "BedRig", m.truck);
    bedRig.checkfortruckonly = true;
    bedRig.rode = &m.ram;
    tuneRig(bedRig, limits);
    groups.truck = {&addPanel(scene, &canvas, "TruckControls", false), &bedRig.gameObject()};

    auto& loaderRig = addRig<FreeLookCam1>(scene, rigs, "LoaderRig", m.loader);
    loaderRig.checkforWheelLoaderonly = true;
    tuneRig(loaderRig, limits);
    groups.loader = {&loaderRig.gameObject(), &addPanel(scene, &canvas, "LoaderControls", false)};
    return groups;
}

// The bed rig's tilt limits, from the data: how far the bed lowers (0 stops
// it level on its frame) and how far it rises, which must pass the tipping
// angle for the dumping levels to be won.
void setBedRigLimits(eng::GameObject& bedRig, const DataField& limits) {
    auto& rig = *bedRig.getComponent<FreeLookCam1>();
    rig.m_TiltMax = limits["m_TiltMax"].number(0.0f, 90.0f);
    const DataField raise = limits["m_TiltMin"];
    rig.m_TiltMin = raise.number(0.0f, 90.0f);
    if (rig.m_TiltMin <= FreeLookCam1::TruckTippingAngle) {
        raise.fail(fmt::format("the bed must rise past {} degrees to tip its load",
                               FreeLookCam1::TruckTippingAngle));
    }
}

// The noise objects of one audio controller: looping sounds that play while active.
eng::GameObject& addNoise(eng::Scene& scene, eng::GameObject& holder, std::string name) {
    eng::GameObject& noise = addPanel(scene, &holder, name, false);
    auto& source = noise.addComponent<eng::AudioSource>();
    source.clip = eng::AudioClip{name};
    source.loop = true;
    source.playOnAwake = true;
    return noise;
}

AudioController& addAudioController(eng::Scene& scene, std::string name) {
    eng::GameObject& holder = scene.createObject(std::move(name));
    auto& audio = holder.addComponent<AudioController>();
    audio.Source = &holder.addComponent<eng::AudioSource>();
    audio.ExcavatorAudio = {eng::AudioClip{"BoomEndStop"}, eng::AudioClip{"EndStop"},
                            eng::AudioClip{"BucketFilling"}};
    return audio;
}

// One audio controller per machine group, each with its own noises.
void addMachineAudio(eng::Scene& scene) {
    AudioController& excavator = addAudioController(scene, "ExcavatorAudio");
    excavator.ForExcavator = true;
    eng::GameObject& e = excavator.gameObject();
    excavator.Excavatorcabsound = &addNoise(scene, e, "CabSound");
    excavator.ExBoomSound = &addNoise(scene, e, "BoomSound");
    excavator.ExArmSound = &addNoise(scene, e, "ArmSound");
    excavator.ExBucketSound = &addNoise(scene, e, "BucketSound");
    excavator.BucketEmptySound = &addNoise(scene, e, "BucketEmptySound");
    excavator.BucketEmptySound1 = &addNoise(scene, e, "BucketEmptySound1");

    AudioController& truck = addAudioController(scene, "TruckAudio");
    truck.ForTruck = true;
    eng::GameObject& t = truck.gameObject();
    truck.TruckBackSound = &addNoise(scene, t, "TruckBackSound");
    truck.TruckEmptySound = &addNoise(scene, t, "TruckEmptySound");
    truck.TruckEmptySound1 = &addNoise(scene, t, "TruckEmptySound1");

    AudioController& loader = addAudioController(scene, "LoaderAudio");
    loader.ForWheelLoader = true;
    eng::GameObject& l = loader.gameObject();
    loader.ExArmSound = &addNoise(scene, l, "LoaderArmSound");
    loader.ExBucketSound = &addNoise(scene, l, "LoaderBucketSound");
}

eng::GameObject& addVehicleCamera(eng::Scene& scene) {
    eng::GameObject& rig = scene.createObject("DrivoCmara");
    rig.addComponent<kits::vehicle::VehicleCamera>();
    rig.addComponent<kits::vehicle::ShowcaseCamera>().setEnabled(false);
    return rig;
}

// The on-screen driving controls follow the blackboard's driving flag.
void addMobileButtons(eng::GameObject& drivoCanvas) {
    auto& buttons = drivoCanvas.addComponent<kits::vehicle::MobileButtons>();
    buttons.drivingNow = [] {
        return GlobalScripts::OnDrivo;
    };
    buttons.storeDriveSetting = [](int setting) {
        GlobalScripts::DriveSetting = setting;
    };
}

// The excavator's button controls, on the panel the loading levels show, and
// its animator.
void addExcavatorControls(eng::Scene& scene, eng::GameObject& excavator, eng::GameObject& panel) {
    auto& controls = excavator.addComponent<ExcavatorController>();
    controls.ExcavatorAnimator = &excavator.addComponent<eng::Animator>();
    addButton<&ExcavatorController::BoomUp>(scene, panel, "BoomUpBtn", controls);
    addButton<&ExcavatorController::BoomDown>(scene, panel, "BoomDownBtn", controls);
    addButton<&ExcavatorController::ArmUp>(scene, panel, "ArmUpBtn", controls);
    addButton<&ExcavatorController::ArmDown>(scene, panel, "ArmDownBtn", controls);
    addButton<&ExcavatorController::MoveLeft>(scene, panel, "MoveLeftBtn", controls);
    addButton<&ExcavatorController::MoveRight>(scene, panel, "MoveRightBtn", controls);
    addButton<&ExcavatorController::BucketFill>(scene, panel, "BucketFillBtn", controls);
    addButton<&ExcavatorController::BucketEmpty>(scene, panel, "BucketEmptyBtn", controls);
}

// The bucket's contact sensor, reporting to the deformer on the manager's
// object; the truck bed that receives its loads.
void addBucketSensor(eng::Transform& bucket, eng::GameObject& manager, eng::Transform& bed) {
    eng::GameObject& sensor = bucket.gameObject();
    sensor.tag = "Bucket";
    auto& volume = sensor.addComponent<eng::BoxCollider>();
    volume.size = {1.5f, 1.0f, 1.0f};
    volume.isTrigger = true;
    sensor.addComponent<Digger>().Position = &manager;
    eng::GameObject& receiver = bed.gameObject();
    receiver.tag = "Truck";
    auto& floor = receiver.addComponent<eng::BoxCollider>();
    floor.size = {2.8f, 0.5f, 5.0f};
}

void addModeButtons(eng::Scene& scene, eng::GameObject& canvas, ExcavatorManager& manager) {
    manager.DrivoUIbtn =
        &addButton<&ExcavatorManager::OnDrivo>(scene, canvas, "DrivoUIbtn", manager);
    manager.ExcavatorUIbtn =
        &addButton<&ExcavatorManager::OnExcavator>(scene, canvas, "ExcavatorUIbtn", manager);
    manager.TruckUIbtn =
        &addButton<&ExcavatorManager::OnTruck>(scene, canvas, "TruckUIbtn", manager);
    manager.LoaderUIbtn =
        &addButton<&ExcavatorManager::OnLoader>(scene, canvas, "LoaderUIbtn", manager);
    addButton<&ExcavatorManager::CheckDrivo>(scene, canvas, "CheckDrivoBtn", manager);
}

// The level poses: one record per snow level, each flag set where the data
// gives that machine a pose.
void addLevelPoses(eng::Scene& scene, ExcavatorManager& manager, const DataField& data) {
    eng::GameObject& holder = scene.createObject("MachinePoses");
    const DataField levels = data["levels"];
    if (levels.size() != snowLevels) {
        levels.fail(fmt::format("needs one entry for each of the {} snow levels", snowLevels));
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const DataField level = levels[i];
        eng::GameObject& poses = scene.createObject(fmt::format("Level{}", i), &holder);
        ExcavatorManager::Positions& p = manager.Levels.emplace_back();
        if (level.has("truck")) {
            p.UsingTruckPosition = true;
            p.TruckPosition = &addPose(scene, poses, "TruckPosition", level["truck"]);
        }
        if (level.has("excavator")) {
            p.UsingExcavatorPosition = true;
            p.ExcavatorPosition = &addPose(scene, poses, "ExcavatorPosition", level["excavator"]);
        }
        if (level.has("loader")) {
            p.UsingWheelLoaderPosition = true;
            p.WheelLoaderPosition = &addPose(scene, poses, "WheelLoaderPosition", level["loader"]);
        }
    }
    const DataField success = data["successPoses"];
    manager.levelfourSuccessPosition =
        &addPose(scene, holder, "levelfourSuccessPosition", success["level3"]);
    manager.levelEightSuccessPosition =
        &addPose(scene, holder, "levelEightSuccessPosition", success["level7"]);
}

} // namespace

eng::GameObject& addSnowMachines(eng::Scene& scene, eng::GameObject& canvas,
                                 eng::GameObject& drivoCanvas) {
    const DataField data = DataFile::load("machines.json").root();
    const Machines machines = addMachines(scene, data);

    eng::GameObject& holder = scene.createObject("ExcavatorManager");
    holder.tag = "ExcavatorManager";
    auto& manager = holder.addComponent<ExcavatorManager>();
    manager.Excavator = &machines.excavatorCab.root;
    manager.truck = &machines.truck.root;
    manager.Loader = &machines.loader.root;
    manager.DrivoCmara = &addVehicleCamera(scene);
    manager.DrivoCanvas = &drivoCanvas;
    addMobileButtons(drivoCanvas);
    manager.ElevatorControls = &addPanel(scene, &canvas, "ElevatorControls", false);
    addExcavatorControls(scene, machines.excavatorCab.root, *manager.ElevatorControls);
    addBucketSensor(machines.excavatorArm.target, holder, machines.truck.target2);
    eng::GameObject& minimap = scene.createObject("MiniMap");
    minimap.addComponent<kits::minimap::MinimapController>();
    manager.MiniMap = &minimap;
    manager.TuchText = &addPanel(scene, &canvas, "TouchHint");
    manager.TuchText->addComponent<eng::Text>().text = "Drag to move the arm";

    ModeGroups groups = addModeGroups(scene, canvas, drivoCanvas, machines, data["rigs"]);
    manager.DrivoObjs = std::move(groups.drivo);
    manager.ExcavatorObjs = std::move(groups.excavator);
    manager.TruckObjs = std::move(groups.truck);
    setBedRigLimits(*manager.TruckObjs[1], data["truckBedRig"]); // the entry with the bed rig
    manager.LoaderObjs = std::move(groups.loader);
    addModeButtons(scene, canvas, manager);
    addLevelPoses(scene, manager, data);
    addMachineAudio(scene);
    addSnowSites(scene, holder, machines.truck.root, data);
    addSnowRoads(scene, {machines.truck.root, machines.excavatorCab.root, machines.loader.root,
                         machines.loaderBody, machines.loader.target, holder});
    return holder;
}

} // namespace content
