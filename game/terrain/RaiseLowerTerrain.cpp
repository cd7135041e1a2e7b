/*
 * Prepares a digging level around its terrain and puts the ground back when the application quits.
 * awake() publishes the component in `instance` and picks the terrain from the level index;
 * start() then takes the backup and sets up the truck, the mud and the terrains' visibility, and
 * update() hands each frame to DiggingCycle. Scene references go through need() and needEntry(),
 * which name the field that is missing, while reportingFaults() keeps one missing reference from
 * stopping the steps after it. Level, truck and bucket state is shared with other code through the
 * GlobalScripts statics.
 */
#include "game/terrain/RaiseLowerTerrain.h"

#include "engine/log/Log.h"
#include "game/flow/ObjectiveHandler.h"
#include "game/state/Activation.h"
#include "game/state/GlobalScripts.h"
#include "game/terrain/Digger.h"
#include "game/terrain/TerrainBlocks.h"

namespace {
constexpr float TextoffSeconds = 4.0f;
constexpr int DumpingLevelTwo = 7; // shows the `1` truck load

bool isLoadingLevel(int level) {
    return level == 2 || level == 6;
}
bool isDumpingLevel(int level) {
    return level == 3 || level == 7;
}

// Position and local scale of `pose`; the rotation is kept.
void placeAt(eng::GameObject& object, const eng::Transform& pose) {
    object.transform().setPosition(pose.position());
    object.transform().setLocalScale(pose.localScale());
}

// Runs one step of the level set-up; a fault of the scene is reported and the
// next step still runs.
template <class Step> void reportingFaults(Step&& step) {
    // Only these two fault types are caught; any other exception passes through and ends the
    // caller's set-up. The step runs before this function returns, so lambdas may capture locals
    // by reference.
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
    // fail() must not return here, because the line after the check dereferences `found`
    // unconditionally.
    if (found == nullptr) {
        fail(std::string(field) + " is not assigned");
    }
    return *found;
}

template <class T>
T& RaiseLowerTerrain::needEntry(const std::vector<eng::Ref<T>>& entries, std::string_view field,
                                std::size_t entry) const {
    const std::string name = std::string(field) + "[" + std::to_string(entry) + "]";
    // The bounds check has to come before the indexing below. Asking for entry 2 of a two-element
    // Terrain list reports "Terrain[2] does not exist (Terrain holds 2)", while an empty slot
    // inside the list gets the other message.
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
    instance = this;
    chooseTerrain();
}

// Levels 2, 6 and 8 dig their own terrain; the others keep the configured
// one. Three independent checks: a fault in one does not skip the others.
void RaiseLowerTerrain::chooseTerrain() {
    const int level = GlobalScripts::CurrLevelIndex;
    const auto use = [this](std::size_t entry) {
        // needEntry() comes first, so a missing entry leaves myTerrain at its configured value
        // instead of half switching to another terrain.
        eng::Terrain& chosen = needEntry(Terrain, "Terrain", entry);
        myTerrain = &chosen;
        chosen.gameObject().setActive(true);
    };
    if (level == 2) {
        reportingFaults([&] { use(0); });
    }
    if (level == 6) {
        reportingFaults([&] { use(1); });
    }
    reportingFaults([&] {
        if (level == 8) {
            use(2);
        } else {
            needEntry(Terrain, "Terrain", 2).gameObject().setActive(false);
        }
    });
}

void RaiseLowerTerrain::start() {
    // The backup comes first, before the first frame can dig. Each step has its own wrapper, so a
    // missing truck reference, for example, still lets the terrains be shown.
    reportingFaults([this] { takeBackup(true); });
    reportingFaults([this] { setUpTruck(); });
    reportingFaults([this] { need(OutsideMudOBj, "OutsideMudOBj").setActive(false); });
    reportingFaults([this] { showTerrains(); });
}

void RaiseLowerTerrain::setUpTruck() {
    const int level = GlobalScripts::CurrLevelIndex;
    if (isLoadingLevel(level)) {
        need(TruckCol, "TruckCol").setActive(true);
        GlobalScripts::TruckEmptyAngle = false;
        GlobalScripts::SuccessConditionforSnow = false;
        numberofbuckets = 0;
    } else {
        need(TruckCol, "TruckCol").setActive(false);
    }
    if (isDumpingLevel(level)) {
        // FullTruck() leaves by exception when a reference is missing, and the flag below then
        // keeps its old value.
        FullTruck();
        GlobalScripts::TruckEmptyAngle = false;
    }
}

void RaiseLowerTerrain::showTerrains() {
    const int level = GlobalScripts::CurrLevelIndex;
    // Levels up to 2 show entry 0 and levels 4 to 6 show entry 1; on 3, 7 and above both are
    // hidden. Entry 2 is left to chooseTerrain(). The ranges must keep agreeing with it: level 2
    // digs in entry 0 and level 6 in entry 1, so both stay visible.
    needEntry(Terrain, "Terrain", 0).gameObject().setActive(level < 3);
    needEntry(Terrain, "Terrain", 1).gameObject().setActive(level > 3 && level < 7);
}

void RaiseLowerTerrain::FullTruck() {
    const bool second = GlobalScripts::CurrLevelIndex == DumpingLevelTwo;
    eng::GameObject& load = second ? need(MudOBJ1, "MudOBJ1") : need(MudOBJ, "MudOBJ");
    // The load is shown before its position is looked up. If MudPosition has no entry 4, it stays
    // visible where it was and the truck flags below are not touched.
    load.setActive(true);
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
    myTerrain->gameObject().setActive(true);
    restoreBackup("no backup was taken before the first frame; the terrain is left as it is");
}

void RaiseLowerTerrain::resetTerrain() {
    // A fault is logged inside the wrapper and does not reach the next line, so "Terrain Reset"
    // says that a restore was tried, not that the heights were written.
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

void RaiseLowerTerrain::ActivateParticals() {
    const int level = GlobalScripts::CurrLevelIndex;
    if (level == 2) {
        needEntry(particals, "particals", 0).setActive(true);
    } else if (level == 6) {
        needEntry(particals, "particals", 1).setActive(true);
    }
}

void RaiseLowerTerrain::particalsoff() {
    // Goes through the whole list whatever the level, so it also ends effects that
    // ActivateParticals() would not pick on the current level.
    for (const eng::Ref<eng::GameObject>& partical : particals) {
        setActiveIfAssigned(partical, false);
    }
    GlobalScripts::BucketAudioEmpting = false;
}

void RaiseLowerTerrain::AudioOff() {
    GlobalScripts::BucketAudioFilling = false;
}

// `temp` is taken by value because the coroutine outlives the call: a reference parameter could
// dangle by the time the wait is over. Assignment is checked only after the wait, when the object
// is needed.
eng::Routine RaiseLowerTerrain::Textoff(eng::Ref<eng::GameObject> temp) {
    co_await eng::WaitForSeconds{TextoffSeconds};
    setActiveIfAssigned(temp, false);
}

void RaiseLowerTerrain::reportToObjective() const {
    ObjectiveHandler* handler = ObjectiveHandler::instance.get();
    // Without a handler the mission result is logged and dropped; it is not kept for a later try.
    if (handler == nullptr) {
        eng::Debug::logError(where() + ": no ObjectiveHandler to report the mission to");
        return;
    }
    handler->EnemyKilled();
}

void RaiseLowerTerrain::Success() {
    // Unlike SuccessCondition(), this has no guard of its own: calling it twice reports to the
    // objective twice.
    GlobalScripts::SuccessConditionforSnow = false;
    reportToObjective();
    eng::Debug::log("Mission Success");
}

void RaiseLowerTerrain::SuccessCondition(int /*temp*/) {
    if (checkforsuccess) {
        // Cleared before the report, so a repeated or nested call finds false and the mission is
        // reported once for as long as the flag stays down.
        checkforsuccess = false;
        reportToObjective();
    }
}

const eng::Operations& RaiseLowerTerrain::operations() const {
    using Self = RaiseLowerTerrain;
    // Built on the first call and then shared by all instances, so it must hold nothing that
    // belongs to one object.
    static const eng::Operations table{
        eng::operation<&Self::ActivateParticals>(), eng::operation<&Self::particalsoff>(),
        eng::operation<&Self::AudioOff>(),          eng::operation<&Self::Success>(),
        eng::operation<&Self::SuccessCondition>(),  eng::operation<&Self::FullTruck>(),
        eng::operation<&Self::resetTerrain>(),      eng::operation<&Self::ResetTerrain>(),
    };
    return table;
}
