#include "game/terrain/DiggingCycle.h"

#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "game/machines/ExcavatorManager.h"
#include "game/state/Activation.h"
#include "game/state/GlobalScripts.h"
#include "game/state/MissionKinds.h"
#include "game/terrain/RaiseLowerTerrain.h"
#include "kits/vehicle/ShowcaseCamera.h"
#include "kits/vehicle/VehicleCamera.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {
constexpr float LowerBy = -0.0005f; // of the height range, per frame
constexpr int ExcavatorBlock = 4;
constexpr int LoaderBlock = 10;
constexpr float ParticlesFor = 2.0f;
constexpr float FillSoundFor = 2.0f;
constexpr float SuccessAfter = 4.0f;
constexpr float DumpedSuccessAfter = 2.0f;
constexpr float DumpEndWait = 5.0f;
constexpr int ShowcaseCameraMode = 2;
constexpr int FullNotice = 4;

// One load into the truck, by the loads counted before it.
struct LoadStep {
    bool showLoad; // the load appears
    int pose;      // MudPosition entry the load moves to
    int notice;    // FilledText entry whose notice shows for 4 s
    bool fillsUp;  // the truck-full rule follows
};
// The second loading fills its own truck-bed object in three steps.
constexpr std::array<LoadStep, 3> SecondLoadingLoads{{
    {true, 1, 1, false},
    {false, 3, 3, false},
    {false, 4, 4, true},
}};
constexpr std::array<LoadStep, 5> LevelLoads{{
    {true, 1, 1, false},
    {false, 3, 1, false},
    {false, 4, 2, false},
    {false, 3, 3, false},
    {false, 4, 4, true},
}};

// From 0 the count runs 0, 1, 4 at every level, so the third load fills the truck.
int nextSecondLoadingCount(int count) {
    const int next = count + 1;
    return next > 2 ? 0 : next;
}
int nextCount(int count) {
    const int next = count + 1;
    if (next == 2) {
        return 4;
    }
    return next > 4 ? 0 : next;
}

// One step of the emptying routine: where the load and the pile go, then the wait.
struct DumpStep {
    int loadPose; // MudPosition entry
    int pilePose; // OutsideMudPosition entry, or -1 for none
    float wait;
};
constexpr std::array<DumpStep, 4> DumpSteps{{
    {3, 0, 1.0f},
    {2, 1, 1.0f},
    {1, 2, 1.0f},
    {0, -1, 0.05f},
}};
constexpr int PileEnd = 3;

// Faults the cycle would otherwise report every frame, reported once a run.
struct CycleFaults {
    bool terrain = false;
    bool excavatorBucket = false;
    bool loaderBucket = false;
};
CycleFaults faults;
[[maybe_unused]] const bool faultsReset =
    eng::Statics::registerReset([] { faults = CycleFaults{}; });

std::string whereOn(const RaiseLowerTerrain& d) {
    return "RaiseLowerTerrain on '" + d.gameObject().path() + "'";
}

void reportOnce(bool& reported, const RaiseLowerTerrain& d, const std::string& fault) {
    if (!reported) {
        reported = true;
        eng::Debug::logError(whereOn(d) + ": " + fault);
    }
}

const eng::Transform* entryOf(const std::vector<eng::Ref<eng::Transform>>& list, int entry) {
    if (entry < 0 || static_cast<std::size_t>(entry) >= list.size()) {
        return nullptr;
    }
    return list[static_cast<std::size_t>(entry)].get();
}

// Position and local scale of the pose; the rotation is kept.
void placeAt(RaiseLowerTerrain& d, eng::GameObject* object, std::string_view objectField,
             const std::vector<eng::Ref<eng::Transform>>& poses, std::string_view posesField,
             int entry) {
    const eng::Transform* pose = entryOf(poses, entry);
    if (object == nullptr) {
        eng::Debug::logError(whereOn(d) + ": " + std::string(objectField) + " is not assigned");
    } else if (pose == nullptr) {
        eng::Debug::logError(whereOn(d) + ": " + std::string(posesField) + "[" +
                             std::to_string(entry) + "] is missing");
    } else {
        object->transform().setPosition(pose->position());
        object->transform().setLocalScale(pose->localScale());
    }
}

void notice(RaiseLowerTerrain& d, int entry) {
    const eng::Transform* text = entryOf(d.FilledText, entry);
    if (text == nullptr) {
        eng::Debug::logError(whereOn(d) + ": FilledText[" + std::to_string(entry) + "] is missing");
        return;
    }
    d.startRoutine(d.Textoff(&text->gameObject()));
}

// The vehicle camera hands the view to the showcase orbit.
void showcaseView(RaiseLowerTerrain& d) {
    auto* manager = d.gameObject().getComponent<ExcavatorManager>();
    eng::GameObject* camera = manager != nullptr ? manager->DrivoCmara.get() : nullptr;
    auto* vehicleCamera =
        camera != nullptr ? camera->getComponent<kits::vehicle::VehicleCamera>() : nullptr;
    auto* showcase =
        camera != nullptr ? camera->getComponent<kits::vehicle::ShowcaseCamera>() : nullptr;
    if (vehicleCamera == nullptr || showcase == nullptr) {
        eng::Debug::logError(whereOn(d) + ": needs an ExcavatorManager beside it whose "
                                          "DrivoCmara has a VehicleCamera and a ShowcaseCamera");
        return;
    }
    vehicleCamera->changeCamera(ShowcaseCameraMode);
    showcase->setEnabled(true);
    vehicleCamera->removeTarget();
}

// A missing particle object is reported; the dump still counts its load.
void particlesOn(RaiseLowerTerrain& d) {
    try {
        d.ActivateParticals();
    } catch (const eng::MissingReferenceError& fault) {
        eng::Debug::logError(fault.what());
    }
}

void truckFull(RaiseLowerTerrain& d) {
    GlobalScripts::TruckisEmpty = false;
    GlobalScripts::TruckisFull = true;
    setActiveIfAssigned(d.TruckCol, false);
    if (!MissionKinds::is(GlobalScripts::CurrLevelIndex, Mission::Loading)) {
        return;
    }
    showcaseView(d);
    if (eng::Terrain* field = d.myTerrain.get()) {
        field->gameObject().setActive(false);
    }
    d.invoke<&RaiseLowerTerrain::Success>(SuccessAfter);
}

// The second loading uses the `1` bucket and truck-bed objects.
bool atSecondLoading() {
    return MissionKinds::isSecond(GlobalScripts::CurrLevelIndex, Mission::Loading);
}
// The second dumping uses the `1` truck-bed, pile and particle objects.
bool atSecondDumping() {
    return MissionKinds::isSecond(GlobalScripts::CurrLevelIndex, Mission::Dumping);
}

void loadTruck(RaiseLowerTerrain& d) {
    const bool second = atSecondLoading();
    const LoadStep* steps = second ? SecondLoadingLoads.data() : LevelLoads.data();
    const int stepCount = static_cast<int>(second ? SecondLoadingLoads.size() : LevelLoads.size());
    const int count = d.numberofbuckets;
    if (count >= 0 && count < stepCount) {
        const LoadStep& step = steps[count];
        eng::GameObject* load = second ? d.MudOBJ1.get() : d.MudOBJ.get();
        if (step.showLoad && load != nullptr) {
            load->setActive(true);
        }
        placeAt(d, load, second ? "MudOBJ1" : "MudOBJ", d.MudPosition, "MudPosition", step.pose);
        if (step.fillsUp) {
            if (const eng::Transform* text = entryOf(d.FilledText, FullNotice)) {
                text->gameObject().setActive(true);
            }
        }
        notice(d, step.notice);
        if (step.fillsUp) {
            truckFull(d);
        }
    }
    d.numberofbuckets = second ? nextSecondLoadingCount(count) : nextCount(count);
    setActiveIfAssigned(second ? d.BucketMud1 : d.BucketMud, false);
}

void bucketEmptied(RaiseLowerTerrain& d) {
    GlobalScripts::bucketfilled = false;
    GlobalScripts::bucketEmpty = true;
    particlesOn(d);
    GlobalScripts::BucketAudioEmpting = true;
    d.invoke<&RaiseLowerTerrain::particalsoff>(ParticlesFor);
}

// A: a filled bucket at the empty angle empties over the truck bed (counted
// as a load while the truck is empty) or spills in the air (not counted).
void dump(RaiseLowerTerrain& d) {
    if (!GlobalScripts::bucketfilled || !GlobalScripts::RequiredAngleEmpty) {
        return;
    }
    if (GlobalScripts::bucketinTruck && GlobalScripts::bucketMoved) {
        bucketEmptied(d);
        if (GlobalScripts::TruckisEmpty) {
            loadTruck(d);
        }
    } else if (!GlobalScripts::bucketinTruck && !GlobalScripts::bucketinGround) {
        GlobalScripts::bucketfilled = false;
        GlobalScripts::bucketEmpty = true;
        setActiveIfAssigned(d.BucketMud, false);
        setActiveIfAssigned(d.BucketMud1, false);
        particlesOn(d);
        GlobalScripts::BucketAudioEmpting = true;
        d.invoke<&RaiseLowerTerrain::particalsoff>(ParticlesFor);
    }
}

// Lowers the block under `bucket`; false when it cannot.
bool lowerUnder(RaiseLowerTerrain& d, const eng::Ref<eng::Transform>& bucket, bool& bucketFault,
                std::string_view bucketField, int side) {
    const eng::Terrain* field = d.myTerrain.get();
    if (field == nullptr) {
        reportOnce(faults.terrain, d, "myTerrain is not assigned; nothing is dug");
        return false;
    }
    const eng::Transform* at = bucket.get();
    if (at == nullptr) {
        reportOnce(bucketFault, d,
                   std::string(bucketField) + " is not assigned; nothing is dug there");
        return false;
    }
    const eng::Vec3 point = at->position() - field->gameObject().transform().position();
    DiggingCycle::notePosition(d, point);
    d.raiselowerTerrainArea(point, side, side, d.SmoothArea, LowerBy);
    return true;
}

// C: the excavator bucket digs while it moves in the ground; at the fill
// angle an empty one takes up snow, which ends the dig.
void excavatorDig(RaiseLowerTerrain& d) {
    if (!GlobalScripts::bucketinGround || !GlobalScripts::bucketMoved) {
        return;
    }
    lowerUnder(d, d.Diggerposition, faults.excavatorBucket, "Diggerposition", ExcavatorBlock);
    if (!GlobalScripts::bucketEmpty || !GlobalScripts::RequiredAngleFill) {
        return;
    }
    lowerUnder(d, d.Diggerposition, faults.excavatorBucket, "Diggerposition", ExcavatorBlock);
    GlobalScripts::bucketfilled = true;
    GlobalScripts::bucketEmpty = false;
    GlobalScripts::bucketMoved = false;
    setActiveIfAssigned(atSecondLoading() ? d.BucketMud1 : d.BucketMud, true);
    GlobalScripts::BucketAudioFilling = true;
    d.invoke<&RaiseLowerTerrain::AudioOff>(FillSoundFor);
}

// D: a full truck tipped to the dump angle empties, once per tipping.
void tipTruck(RaiseLowerTerrain& d) {
    if (!GlobalScripts::TruckisFull || !GlobalScripts::TruckEmptyAngle) {
        return;
    }
    GlobalScripts::TruckisEmpty = true;
    GlobalScripts::TruckisFull = false;
    GlobalScripts::TruckAudioEmpting = true;
    setActiveIfAssigned(atSecondDumping() ? d.TruckEmptyParticals1 : d.TruckEmptyParticals, true);
    d.startRoutine(DiggingCycle::EmptyTruck(d));
}
} // namespace

void DiggingCycle::notePosition(RaiseLowerTerrain& d, eng::Vec3 point) {
    d.pos = point;
}

void DiggingCycle::frame(RaiseLowerTerrain& d) {
    dump(d);
    if (GlobalScripts::LoaderbucketinGround &&
        MissionKinds::is(GlobalScripts::CurrLevelIndex, Mission::RoadClearing)) {
        lowerUnder(d, d.diggerPosition1, faults.loaderBucket, "diggerPosition1", LoaderBlock);
    }
    excavatorDig(d);
    tipTruck(d);
}

eng::Routine DiggingCycle::EmptyTruck(RaiseLowerTerrain& d) {
    const bool second = atSecondDumping();
    const eng::Ref<eng::GameObject> load = second ? d.MudOBJ1 : d.MudOBJ;
    const eng::Ref<eng::GameObject> pile = second ? d.OutsideMudOBj1 : d.OutsideMudOBj;
    const std::string_view loadField = second ? "MudOBJ1" : "MudOBJ";
    const std::string_view pileField = second ? "OutsideMudOBj1" : "OutsideMudOBj";
    for (const DumpStep& step : DumpSteps) {
        placeAt(d, load.get(), loadField, d.MudPosition, "MudPosition", step.loadPose);
        if (step.pilePose >= 0) {
            placeAt(d, pile.get(), pileField, d.OutsideMudPosition, "OutsideMudPosition",
                    step.pilePose);
        }
        if (&step == &DumpSteps.front()) {
            setActiveIfAssigned(pile, true);
        }
        co_await eng::WaitForSeconds{step.wait};
    }
    setActiveIfAssigned(load, false);
    placeAt(d, pile.get(), pileField, d.OutsideMudPosition, "OutsideMudPosition", PileEnd);
    setActiveIfAssigned(d.TruckEmptyParticals, false);
    setActiveIfAssigned(d.TruckEmptyParticals1, false);
    GlobalScripts::TruckAudioEmpting = false;
    if (eng::GameObject* heap = pile.get()) {
        heap->transform().setParent(nullptr, true);
    }
    showcaseView(d);
    co_await eng::WaitForSeconds{DumpEndWait};

    eng::Debug::log(std::to_string(eng::Time::time()));
    if (MissionKinds::is(GlobalScripts::CurrLevelIndex, Mission::Dumping) &&
        GlobalScripts::SuccessCondition) {
        co_await eng::WaitForSeconds{DumpedSuccessAfter};
        GlobalScripts::SuccessCondition = false;
        GlobalScripts::TruckEmptyAngle = false;
        d.Success();
    }
    co_await eng::NextFrame{};
}
