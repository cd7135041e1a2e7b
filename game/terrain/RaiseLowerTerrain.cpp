/*
 * Prepares a level's terrains, truck and loading flags, then hands every frame to DiggingCycle.
 * awake() settles myTerrain first, so that start() backs up the terrain this level digs; restore()
 * later writes that backup into the same terrain, on request and at quit. The mission kind and
 * round are read from GlobalScripts::CurrLevelIndex, and the truck and bucket state is shared
 * through the static flags of GlobalScripts. Each set-up step runs in its own reportingFaults(),
 * so a missing reference costs the rest of that step only.
 */
#include "game/terrain/RaiseLowerTerrain.h"

#include "engine/log/Log.h"
#include "game/state/Activation.h"
#include "game/state/GlobalScripts.h"
#include "game/state/LevelParts.h"
#include "game/state/MissionKinds.h"
#include "game/terrain/DiggingCycle.h"
#include "game/terrain/TerrainBlocks.h"

namespace {
constexpr float TextoffSeconds = 4.0f;
constexpr std::size_t RoadTerrain = 2; // the loader digs the road's own terrain

// Each loading digs the site terrain of its round; each site terrain shows
// while its round drives to the site or loads there.
bool showsSiteTerrain(int level, int site) {
    const Mission kind = MissionKinds::of(level);
    const bool atSite =
        kind == Mission::DriveTruck || kind == Mission::DriveExcavator || kind == Mission::Loading;
    // A loading of round 1 gives true for site 1 and false for site 0; a mission of another kind
    // gives false for both, which hides both site terrains.
    return atSite && MissionKinds::round(level) == site;
}

// Position and local scale of `pose`; the rotation is kept.
void placeAt(eng::GameObject& object, const eng::Transform& pose) {
    object.transform().setPosition(pose.position());
    object.transform().setLocalScale(pose.localScale());
}

// Runs one step of the level set-up; a fault of the scene is reported and the
// next step still runs.
template <class Step> void reportingFaults(Step&& step) {
    // Only these two fault types stop here; any other exception passes on to the caller. What the
    // step changed before its fault stays changed.
    try {
        step();
    } catch (const eng::MissingReferenceError& fault) {
        eng::Debug::logError(fault.what());
    } catch (const eng::TerrainBlockError& fault) {
        eng::Debug::logError(fault.what());
    }
}
} // namespace

// --- references ---------------------------------------------------------------

eng::GameObject& RaiseLowerTerrain::need(const eng::Ref<eng::GameObject>& object,
                                         std::string_view field) const {
    eng::GameObject* found = object.get();
    // fail() must not return, because the pointer is dereferenced right after it.
    if (found == nullptr) {
        fail(std::string(field) + " is not assigned");
    }
    return *found;
}

template <class T>
T& RaiseLowerTerrain::needEntry(const std::vector<eng::Ref<T>>& entries, std::string_view field,
                                std::size_t entry) const {
    // The name is built first so that both messages can use it: entry 2 of a two-entry Terrain
    // list reports "Terrain[2] does not exist (Terrain holds 2)".
    const std::string name = std::string(field) + "[" + std::to_string(entry) + "]";
    if (entry >= entries.size()) {
        fail(name + " does not exist (" + std::string(field) + " holds " +
             std::to_string(entries.size()) + ")");
    }
    T* found = entries[entry].get();
    if (found == nullptr) {
        fail(name + " is not assigned");
    }
    return *found;
}

// --- level set-up ---------------------------------------------------------------

void RaiseLowerTerrain::awake() {
    // Set before the terrain is chosen, so the controls can reach this component even when a
    // terrain reference is missing.
    instance = this;
    chooseTerrain();
}

// The loadings and the road clearing dig their own terrain; the others keep
// the configured one. Independent checks: a fault in one does not skip the
// other.
void RaiseLowerTerrain::chooseTerrain() {
    const int level = GlobalScripts::CurrLevelIndex;
    const auto use = [this](std::size_t entry) {
        // The entry is resolved before myTerrain is touched, so a missing one leaves the
        // configured terrain in place.
        eng::Terrain& chosen = needEntry(Terrain, "Terrain", entry);
        myTerrain = &chosen;
        chosen.gameObject().setActive(true);
    };
    if (MissionKinds::is(level, Mission::Loading)) {
        reportingFaults([&] { use(static_cast<std::size_t>(MissionKinds::round(level))); });
    }
    // The else branch covers loadings as well: a loading of round 0 shows Terrain[0] above and
    // hides the road's terrain here.
    reportingFaults([&] {
        if (MissionKinds::is(level, Mission::RoadClearing)) {
            use(RoadTerrain);
        } else {
            needEntry(Terrain, "Terrain", RoadTerrain).gameObject().setActive(false);
        }
    });
}

void RaiseLowerTerrain::start() {
    // The backup has to be taken before update() can dig, or a later restore would write back
    // heights that are already lowered.
    reportingFaults([this] { takeBackup(true); });
    reportingFaults([this] { setUpTruck(); });
    reportingFaults([this] { need(OutsideMudOBj, "OutsideMudOBj").setActive(false); });
    reportingFaults([this] { showTerrains(); });
}

void RaiseLowerTerrain::setUpTruck() {
    const int level = GlobalScripts::CurrLevelIndex;
    // A loading starts from an empty count with its truck collider on; every other mission turns
    // the collider off. The collider is resolved first, so if it is missing the flags and the
    // count are not reset.
    if (MissionKinds::is(level, Mission::Loading)) {
        need(TruckCol, "TruckCol").setActive(true);
        GlobalScripts::TruckEmptyAngle = false;
        GlobalScripts::SuccessConditionforSnow = false;
        numberofbuckets = 0;
    } else {
        need(TruckCol, "TruckCol").setActive(false);
    }
    if (MissionKinds::is(level, Mission::Dumping)) {
        FullTruck();
        GlobalScripts::TruckEmptyAngle = false;
    }
}

void RaiseLowerTerrain::showTerrains() {
    const int level = GlobalScripts::CurrLevelIndex;
    // Only the two site terrains are set here; Terrain[2] was already switched in chooseTerrain().
    needEntry(Terrain, "Terrain", 0).gameObject().setActive(showsSiteTerrain(level, 0));
    needEntry(Terrain, "Terrain", 1).gameObject().setActive(showsSiteTerrain(level, 1));
}

void RaiseLowerTerrain::FullTruck() {
    // The second dumping has its own load object, and only the one in use has to be assigned.
    const bool second = MissionKinds::isSecond(GlobalScripts::CurrLevelIndex, Mission::Dumping);
    eng::GameObject& load = second ? need(MudOBJ1, "MudOBJ1") : need(MudOBJ, "MudOBJ");
    load.setActive(true);
    // The pose is resolved before the flags change, so a missing MudPosition[4] leaves the truck
    // not marked as full.
    placeAt(load, needEntry(MudPosition, "MudPosition", 4));
    GlobalScripts::TruckisEmpty = false;
    GlobalScripts::TruckisFull = true;
    need(TruckCol, "TruckCol").setActive(false);
}

void RaiseLowerTerrain::update() {
    DiggingCycle::frame(*this);
}

// --- restore --------------------------------------------------------------------

// Shows myTerrain before writing the backup into it.
void RaiseLowerTerrain::restore() {
    data();
    // This dereference relies on the data() call before it to raise a fault when there is no
    // terrain to restore.
    myTerrain->gameObject().setActive(true);
    restoreBackup("no backup was taken before the first frame; the terrain is left as it is");
}

void RaiseLowerTerrain::resetTerrain() {
    reportingFaults([this] { restore(); });
    eng::Debug::log("Terrain Reset");
}

void RaiseLowerTerrain::ResetTerrain() {
    reportingFaults([this] { restore(); });
}

void RaiseLowerTerrain::onApplicationQuit() {
    resetTerrain();
}

// --- small operations -------------------------------------------------------------

// Each loading has its own bucket-dump particles.
void RaiseLowerTerrain::ActivateParticals() {
    const int level = GlobalScripts::CurrLevelIndex;
    if (MissionKinds::is(level, Mission::Loading)) {
        const auto entry = static_cast<std::size_t>(MissionKinds::round(level));
        needEntry(particals, "particals", entry).setActive(true);
    }
}

void RaiseLowerTerrain::particalsoff() {
    // Turns off every entry rather than the current round's, so it works whatever the level is.
    // The audio flag is cleared even when the list is empty.
    for (const eng::Ref<eng::GameObject>& partical : particals) {
        setActiveIfAssigned(partical, false);
    }
    GlobalScripts::BucketAudioEmpting = false;
}

void RaiseLowerTerrain::AudioOff() {
    GlobalScripts::BucketAudioFilling = false;
}

// The reference is taken by value, so the coroutine keeps its own copy across the wait and the
// caller's may go out of scope.
eng::Routine RaiseLowerTerrain::Textoff(eng::Ref<eng::GameObject> temp) {
    co_await eng::WaitForSeconds{TextoffSeconds};
    setActiveIfAssigned(temp, false);
}

void RaiseLowerTerrain::reportToObjective() const {
    ObjectiveReports* handler = ObjectiveReports::current();
    // Without a handler the report is logged and dropped; nothing is queued for later.
    if (handler == nullptr) {
        eng::Debug::logError(where() + ": no ObjectiveHandler to report the mission to");
        return;
    }
    handler->EnemyKilled();
}

void RaiseLowerTerrain::Success() {
    GlobalScripts::SuccessConditionforSnow = false;
    reportToObjective();
    eng::Debug::log("Mission Success");
}

void RaiseLowerTerrain::SuccessCondition(int /*temp*/) {
    // Reports once: the latch falls before the report goes out, so a repeated or nested call does
    // nothing. Success() has no such latch and reports on each call.
    if (checkforsuccess) {
        checkforsuccess = false;
        reportToObjective();
    }
}

const eng::Operations& RaiseLowerTerrain::operations() const {
    using Self = RaiseLowerTerrain;
    // Built on the first call and shared by all instances, so the returned reference stays valid.
    // Textoff() is not in the table, so it has to be started from code.
    static const eng::Operations table{
        eng::operation<&Self::ActivateParticals>(), eng::operation<&Self::particalsoff>(),
        eng::operation<&Self::AudioOff>(),          eng::operation<&Self::Success>(),
        eng::operation<&Self::SuccessCondition>(),  eng::operation<&Self::FullTruck>(),
        eng::operation<&Self::resetTerrain>(),      eng::operation<&Self::ResetTerrain>(),
    };
    return table;
}
