/*
 * Carries out the excavator's named operations: each plays an animation, and the bucket ones also
 * change the GlobalScripts flags that the digging cycle reads. BucketEmpty starts a timed chain in
 * which Empty adds a load to the truck, Off ends the particles and, on the load that fills the
 * truck at a loading level, Win reports success. The load count, the load object and its poses
 * belong to the scene's RaiseLowerTerrain, which is looked up anew by each operation that needs
 * it.
 */
#include "game/terrain/ExcavatorController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "game/state/Activation.h"
#include "game/state/GlobalScripts.h"
#include "game/state/MissionKinds.h"
#include "game/terrain/RaiseLowerTerrain.h"

#include <array>
#include <vector>

namespace {
// The delays add up along the chain: counted from BucketEmpty, Empty runs at 1, Off at 3 and,
// after the filling load, Win at 4.
constexpr float EmptyDelay = 1.0f;
constexpr float OffDelay = 2.0f;
constexpr float WinDelay = 3.0f;
constexpr int FullNotice = 4;

// One step of the truck load, by the loads counted before it.
struct LoadStep {
    bool showLoad; // the load appears
    int pose;      // MudPosition entry the load moves to
    int notice;    // FilledText entry whose notice is shown for 4 s
    bool fillsUp;  // the truck is full after this step
};
// Counting from 0, the loads use rows 0, 1 and 4, so the load takes poses 1, 3 and 4. Rows 2 and 3
// are reached only if numberofbuckets is given those values elsewhere.
constexpr std::array<LoadStep, 5> LoadSteps{{
    {true, 1, 1, false},
    {false, 3, 1, false},
    {false, 4, 2, false},
    {false, 3, 3, false},
    {false, 4, 4, true},
}};

// The next count: 2 is skipped, so three loads from 0 fill the truck.
int countOneLoad(int count) {
    const int next = count + 1;
    // The count does not wrap: 4 becomes 5, which lies past LoadSteps, so later emptyings leave
    // the truck's load alone.
    return next == 2 ? 4 : next;
}

std::string entryName(std::string_view field, int entry) {
    return std::string(field) + "[" + std::to_string(entry) + "]";
}

// An index out of range and an unassigned entry both give null, which leaves the caller to decide
// whether that is worth reporting.
const eng::Transform* entryOf(const std::vector<eng::Ref<eng::Transform>>& list, int entry) {
    if (entry < 0 || static_cast<std::size_t>(entry) >= list.size()) {
        return nullptr;
    }
    return list[static_cast<std::size_t>(entry)].get();
}
} // namespace

std::string ExcavatorController::where() const {
    return location();
}

// May return null after logging which operation needed the component, so callers have to check the
// result but need not report it.
RaiseLowerTerrain* ExcavatorController::deformer(std::string_view operation) const {
    RaiseLowerTerrain* found = RaiseLowerTerrain::instance.get();
    if (found == nullptr) {
        eng::Debug::logError(where() + ": " + std::string(operation) +
                             " needs the scene's RaiseLowerTerrain, which is missing");
    }
    return found;
}

// A missing animator is only logged; the flags changed by the calling operation still take effect.
void ExcavatorController::play(std::string_view state) {
    if (eng::Animator* animator = ExcavatorAnimator.get()) {
        animator->play(state);
    } else {
        eng::Debug::logError(where() + ": ExcavatorAnimator is not assigned; \"" +
                             std::string(state) + "\" is not played");
    }
}

void ExcavatorController::BoomUp() {
    play("BoomUpAnim");
}

void ExcavatorController::BoomDown() {
    play("BoomDownAnim");
}

void ExcavatorController::ArmUp() {
    play("ArmUpAnim");
}

void ExcavatorController::ArmDown() {
    play("ArmDownAnim");
}

void ExcavatorController::MoveLeft() {
    // The cycle's dump step needs this flag, so a swing to the left holds off dumping until
    // BucketEmpty sets it again.
    GlobalScripts::RequiredAngleEmpty = false;
    play("MoveLeftAnim");
}

void ExcavatorController::MoveRight() {
    GlobalScripts::RequiredAngleFill = false;
    play("MoveRightAnim");
}

// Sets three of the four flags the cycle's excavator dig needs to take up snow; the fourth,
// bucketinGround, comes from the bucket's contact sensor. They are set even when the deformer is
// missing.
void ExcavatorController::BucketFill() {
    if (RaiseLowerTerrain* d = deformer("BucketFill")) {
        setActiveIfAssigned(d->BucketMud1, true);
    }
    GlobalScripts::bucketMoved = true;
    GlobalScripts::bucketEmpty = true;
    GlobalScripts::RequiredAngleFill = true;
    play("BucketFillAnim");
}

void ExcavatorController::BucketEmpty() {
    GlobalScripts::bucketinGround = false;
    GlobalScripts::RequiredAngleEmpty = true;
    GlobalScripts::RequiredAngleFill = false;
    GlobalScripts::bucketMoved = false;
    play("BucketEmptyAnim");
    // While this stays false, the cycle's dump step returns at once, so the same emptying is not
    // counted there as well as in Empty.
    GlobalScripts::bucketfilled = false;
    GlobalScripts::bucketEmpty = true;
    GlobalScripts::BucketAudioEmpting = true;
    invoke<&ExcavatorController::Empty>(EmptyDelay);
}

// Every emptying counts as a load, whatever the bucket held.
void ExcavatorController::Empty() {
    // Without the deformer the chain stops here: no load is counted and Off is not scheduled.
    RaiseLowerTerrain* d = deformer("Empty");
    if (d == nullptr) {
        return;
    }
    // Both are hidden because BucketFill shows BucketMud1 while the cycle's dig may show either
    // one.
    setActiveIfAssigned(d->BucketMud, false);
    setActiveIfAssigned(d->BucketMud1, false);
    GlobalScripts::bucketfilled = false;
    GlobalScripts::bucketEmpty = true;
    try {
        d->ActivateParticals();
    } catch (const eng::MissingReferenceError& fault) {
        eng::Debug::logError(fault.what()); // the load still goes in
    }
    invoke<&ExcavatorController::Off>(OffDelay);
    GlobalScripts::BucketAudioEmpting = true;
    // growTruckLoad picks its row by the loads before this one, so the count may only advance
    // afterwards.
    growTruckLoad(*d);
    d->numberofbuckets = countOneLoad(d->numberofbuckets);
}

void ExcavatorController::growTruckLoad(RaiseLowerTerrain& d) {
    const int count = d.numberofbuckets;
    if (count < 0 || static_cast<std::size_t>(count) >= LoadSteps.size()) {
        return; // the truck is already full
    }
    const LoadStep& step = LoadSteps[static_cast<std::size_t>(count)];
    eng::GameObject* load = d.MudOBJ.get();
    const eng::Transform* pose = entryOf(d.MudPosition, step.pose);
    // A missing load or pose costs only the visible change; the notice and the truck-full rule
    // below still run.
    if (load == nullptr) {
        eng::Debug::logError(where() + ": MudOBJ of RaiseLowerTerrain is not assigned");
    } else if (pose == nullptr) {
        eng::Debug::logError(where() + ": " + entryName("MudPosition", step.pose) +
                             " of RaiseLowerTerrain is missing");
    } else {
        if (step.showLoad) {
            load->setActive(true);
        }
        load->transform().setPosition(pose->position());
        load->transform().setLocalScale(pose->localScale());
    }
    if (step.fillsUp) {
        // A missing text is passed over silently here, because the filling row's notice is the
        // same entry 4 and notice reports it next.
        if (const eng::Transform* text = entryOf(d.FilledText, FullNotice)) {
            text->gameObject().setActive(true);
        }
    }
    notice(d, step.notice);
    if (step.fillsUp) {
        fillTruck(d);
    }
}

void ExcavatorController::fillTruck(RaiseLowerTerrain& d) {
    GlobalScripts::TruckisEmpty = false;
    GlobalScripts::TruckisFull = true;
    setActiveIfAssigned(d.TruckCol, false);
    // At other levels only the flags and TruckCol change, and the full truck waits for the cycle's
    // tipping step, which needs TruckisFull.
    if (!MissionKinds::is(GlobalScripts::CurrLevelIndex, Mission::Loading)) {
        return;
    }
    if (eng::Terrain* field = d.myTerrain.get()) {
        field->gameObject().setActive(false);
    }
    invoke<&ExcavatorController::Win>(WinDelay);
}

// Shows the notice for 4 s; the routine runs on this behaviour.
void ExcavatorController::notice(RaiseLowerTerrain& d, int entry) {
    const eng::Transform* text = entryOf(d.FilledText, entry);
    if (text == nullptr) {
        eng::Debug::logError(where() + ": " + entryName("FilledText", entry) +
                             " of RaiseLowerTerrain is missing");
        return;
    }
    startRoutine(d.Textoff(&text->gameObject()));
}

// Runs after a delay and is also in the operations table, so it looks the deformer up again
// instead of relying on the one Empty found.
void ExcavatorController::Off() {
    if (RaiseLowerTerrain* d = deformer("Off")) {
        d->particalsoff();
    }
}

void ExcavatorController::Win() {
    if (RaiseLowerTerrain* d = deformer("Win")) {
        d->Success();
    }
}

const eng::Operations& ExcavatorController::operations() const {
    using Self = ExcavatorController;
    // Built once, on the first call, and shared by all instances. A new operation has to be added
    // here to be part of the table.
    static const eng::Operations table{
        eng::operation<&Self::BoomUp>(),     eng::operation<&Self::BoomDown>(),
        eng::operation<&Self::ArmUp>(),      eng::operation<&Self::ArmDown>(),
        eng::operation<&Self::MoveLeft>(),   eng::operation<&Self::MoveRight>(),
        eng::operation<&Self::BucketFill>(), eng::operation<&Self::BucketEmpty>(),
        eng::operation<&Self::Empty>(),      eng::operation<&Self::Off>(),
        eng::operation<&Self::Win>(),
    };
    return table;
}
