/*
 * Reacts once when a named machine drives into the trigger. The entry handler filters by a
 * one-time flag and the machine's name, then schedules a delayed objective report and a re-arm,
 * informs the mission manager where the level calls for it, and switches the checkpoint off. On
 * dumping levels it also marks success and brakes the vehicle. A missing manager, tracker or
 * vehicle is logged and the other steps go on.
 */
#include "game/machines/Checkpoint.h"

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "game/flow/ObjectiveHandler.h"
#include "game/machines/ExcavatorManager.h"
#include "game/state/GlobalScripts.h"
#include "game/state/MissionKinds.h"
#include "kits/vehicle/VehicleController.h"

#include <array>
#include <string_view>

namespace {
constexpr std::string_view ManagerTag = "ExcavatorManager";
// Exact, case-sensitive: "truck" does not count.
constexpr std::array<std::string_view, 3> Machines{"Truck", "Excavator", "wheel loader"};
constexpr float ReportDelay = 3.0f;
constexpr float RearmDelay = 2.0f;
constexpr float DumpSiteBrake = 200.0f;

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::string_view n : names) {
        if (n == name) {
            return true;
        }
    }
    return false;
}

// A fault of the mission manager's scene is reported; the checkpoint's own
// steps still run.
template <class Call> void reportingFaults(Call&& call) {
    // Only a missing reference is caught; other exceptions pass through. Whatever the call had
    // left to do after the throw is skipped.
    try {
        call();
    } catch (const eng::MissingReferenceError& fault) {
        eng::Debug::logError(fault.what());
    }
}
} // namespace

std::string Checkpoint::where() const {
    return location();
}

void Checkpoint::start() {
    temp = eng::GameObject::findWithTag(ManagerTag);
    if (!temp) {
        eng::Debug::logError(where() + ": no object is tagged \"ExcavatorManager\"");
    }
}

// Looks the component up afresh on each call and logs the reason when it returns null, so callers
// only need to test the pointer.
ExcavatorManager* Checkpoint::manager() const {
    eng::GameObject* holder = temp.get();
    if (holder == nullptr) {
        eng::Debug::logError(where() + ": temp (the \"ExcavatorManager\" object) is not set");
        return nullptr;
    }
    auto* found = holder->getComponent<ExcavatorManager>();
    if (found == nullptr) {
        eng::Debug::logError(where() + ": '" + holder->path() + "' has no ExcavatorManager");
    }
    return found;
}

void Checkpoint::onTriggerEnter(eng::Collider& col) {
    // The name compared is that of the object holding the collider, not of its root, so a
    // differently named child collider does not count.
    if (CheckOneTime && contains(Machines, col.gameObject().name)) {
        reachedBy(col);
    }
}

void Checkpoint::reachedBy(eng::Collider& col) {
    // Cleared before anything else, so a further collider of the same machine is ignored until
    // setcheck runs.
    CheckOneTime = false;
    invoke<&Checkpoint::success>(ReportDelay);
    const int level = GlobalScripts::CurrLevelIndex;
    if (MissionKinds::endsAtCheckpoint(level)) {
        if (ExcavatorManager* m = manager()) {
            reportingFaults([m] { m->LevelSuccess(); });
        }
    }
    // With delays of 2 and 3, re-arming falls due before the objective report.
    invoke<&Checkpoint::setcheck>(RearmDelay);
    if (MissionKinds::is(level, Mission::Dumping)) {
        endDumpDrive(level, col);
    }
    gameObject().setActive(false);
}

void Checkpoint::endDumpDrive(int level, eng::Collider& col) {
    // Set before the manager is looked up, so it holds even when there is none.
    GlobalScripts::SuccessCondition = true;
    if (ExcavatorManager* m = manager()) {
        reportingFaults([m, level] {
            // Dumping levels other than the first take the second branch: level index 7 leads to
            // LevelEightSuccessPosition.
            if (MissionKinds::isFirst(level, Mission::Dumping)) {
                m->LevelfourSuccessPosition();
            } else {
                m->LevelEightSuccessPosition();
            }
        });
    }
    // The controller is looked for on the root of the hierarchy, since the collider may sit on a
    // child.
    eng::GameObject& root = col.gameObject().root();
    if (auto* vehicle = root.getComponent<kits::vehicle::VehicleController>()) {
        vehicle->brakeInput = DumpSiteBrake;
    } else {
        eng::Debug::logError(where() + ": '" + root.path() + "' has no VehicleController to brake");
    }
}

void Checkpoint::setcheck() {
    CheckOneTime = true;
}

// The tracker is fetched when the delayed call runs, not when it was scheduled.
void Checkpoint::success() {
    if (ObjectiveHandler* tracker = ObjectiveHandler::instance.get()) {
        tracker->EnemyKilled();
    } else {
        eng::Debug::logError(where() + ": the scene has no ObjectiveHandler to report to");
    }
}

const eng::Operations& Checkpoint::operations() const {
    using Self = Checkpoint;
    // Built on the first call and then shared by all checkpoints; it lists the two methods that
    // reachedBy schedules.
    static const eng::Operations table{
        eng::operation<&Self::setcheck>(),
        eng::operation<&Self::success>(),
    };
    return table;
}
