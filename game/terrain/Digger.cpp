/*
 * Turns the bucket's trigger contacts into shared game state and, on a loader, into visible snow.
 * The contact handlers set and clear the GlobalScripts flags, hand the bucket's transform to the
 * terrain deformer and add swept pieces to counter. They leave the snow display to update, which
 * compares counter with the Stages bands each frame and fires the matching stage if it has not
 * fired yet. start has to run first, because onetimecheck is all false until then and no stage
 * could fire. Missing scene references are logged or skipped.
 */
#include "game/terrain/Digger.h"

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "game/machines/parentTrigger.h"
#include "game/state/Activation.h"
#include "game/state/GlobalScripts.h"
#include "game/terrain/RaiseLowerTerrain.h"

#include <string_view>

namespace {
constexpr std::string_view TerrainTag = "Terrain";
constexpr std::string_view TruckTag = "Truck";
constexpr std::string_view LoaderRootName = "Wheel Loader";
constexpr std::string_view SnowBoxName = "SnowBox";

// What a snow piece adds to the swept-up amount.
struct Piece {
    std::string_view name;
    float amount;
};
// The amounts are exact in binary, so counter can be compared with whole band limits: two Left and
// two Center pieces give exactly 3.
constexpr std::array<Piece, 3> Pieces{{{"Left", 0.5f}, {"Right", 0.5f}, {"Center", 1.0f}}};

constexpr int NoMesh = -1;
// The two side pieces in SnowMeshes. No stage selects them, so they are shown and stretched but
// not placed by the table.
constexpr std::size_t SideA = 5;
constexpr std::size_t SideB = 6;

// One fill stage of the loader bucket: its band of the swept-up amount
// (above `above`, up to `upTo`; stage 0 needs exactly 0), the piece it takes
// up before placing it, and what it does to the side pieces.
struct FillStage {
    float above;
    float upTo;
    int select;       // SnowMeshes entry that becomes snowMesh, or NoMesh
    bool activate;    // the selected piece is shown
    bool showSides;   // SnowMeshes[5] and [6] are shown before placing
    float sidesGrowY; // added to their local scale y after placing
};
// Each band starts where the previous one ends, so a counter above 0 and up to 70 has exactly one
// stage, and beyond 70 nothing more fires. A NoMesh row keeps the piece chosen earlier: stages 2
// to 9 go on moving entry 0 until stage 10 takes entry 1.
constexpr std::array<FillStage, Digger::FillStages> Stages{{
    {0, 0, 0, true, false, 0},           // 0: exactly 0
    {0, 3, 0, true, false, 0},           // 1
    {3, 6, NoMesh, false, true, 0},      // 2
    {6, 9, NoMesh, false, false, 0.2f},  // 3
    {9, 12, NoMesh, false, false, 0.1f}, // 4
    {12, 15, NoMesh, false, false, 0.2f},
    {15, 18, NoMesh, false, false, 0.1f},
    {18, 21, NoMesh, false, false, 0},
    {21, 24, NoMesh, false, false, 0},
    {24, 27, NoMesh, false, false, 0},
    {27, 30, 1, true, false, 0}, // 10
    {30, 33, NoMesh, false, false, 0},
    {33, 36, 2, true, false, 0},
    {36, 39, NoMesh, false, false, 0},
    {39, 42, 3, true, false, 0},
    {42, 45, 4, true, false, 0}, // 15
    {45, 48, 0, true, false, 0},
    {48, 51, 1, true, false, 0},
    {51, 54, 2, true, false, 0},
    {54, 57, 3, true, false, 0},
    {57, 60, 0, true, false, 0}, // 20
    {60, 63, 1, false, false, 0},
    {63, 70, 4, false, false, 0}, // seven units wide
}};

// The lower limit is excluded and the upper one included, so 3 belongs to stage 1 and 3.5 to stage
// 2.
bool inBand(std::size_t stage, float counter) {
    const FillStage& s = Stages[stage];
    if (stage == 0) {
        return counter == 0.0f;
    }
    return s.above < counter && counter <= s.upTo;
}
} // namespace

std::string Digger::where() const {
    return location();
}

// Arms every stage and hides the bucket's snow. With counter at 0, stage 0 shows entry 0 again on
// the loader's first update.
void Digger::start() {
    counter = 0.0f;
    onetimecheck.fill(true);
    for (const eng::Ref<eng::GameObject>& piece : SnowMeshes) {
        setActiveIfAssigned(piece, false);
    }
}

void Digger::update() {
    if (ForLoadersOnly) {
        runFillStages();
    }
}

// At most one stage fires per call, as the bands do not overlap and firing leaves counter alone. A
// band that counter jumps across between two updates is passed over: going from 2.5 to 6.5 fires
// stage 3 but not stage 2.
void Digger::runFillStages() {
    for (std::size_t stage = 0; stage < FillStages; ++stage) {
        if (onetimecheck[stage] && inBand(stage, counter)) {
            fire(stage);
        }
    }
}

// One flag covers all faults of a stage, so after fire reports a missing entry, place stays quiet
// about the empty snowMesh that follows from it.
void Digger::reportOnce(std::size_t stage, const std::string& fault) {
    if (!faultReported[stage]) {
        faultReported[stage] = true;
        eng::Debug::logError(where() + ", fill stage " + std::to_string(stage) + ": " + fault);
    }
}

// Gives null for an entry past the end as well as for an unassigned one, so callers need a single
// check.
eng::GameObject* Digger::mesh(std::size_t entry) {
    return entry < SnowMeshes.size() ? SnowMeshes[entry].get() : nullptr;
}

void Digger::fire(std::size_t stage) {
    // Cleared before the work, so a stage whose pieces are missing is not tried again on later
    // frames.
    onetimecheck[stage] = false;
    const FillStage& s = Stages[stage];
    if (s.select != NoMesh) {
        const auto entry = static_cast<std::size_t>(s.select);
        // A missing entry also empties snowMesh, so later NoMesh stages have nothing to place
        // until another stage selects a piece.
        snowMesh = mesh(entry);
        if (!snowMesh) {
            reportOnce(stage, "SnowMeshes[" + std::to_string(entry) + "] is missing");
        } else if (s.activate) {
            snowMesh->setActive(true);
        }
    }
    if (s.showSides) {
        for (std::size_t side : {SideA, SideB}) {
            if (eng::GameObject* piece = mesh(side)) {
                piece->setActive(true);
            }
        }
    }
    place(stage);
    // Stages 3 to 6 add 0.2, 0.1, 0.2 and 0.1, so the sides gain 0.6 in local scale y when all
    // four fire.
    if (s.sidesGrowY != 0.0f) {
        growSides(s.sidesGrowY);
    }
}

// World position and rotation of the stage's pose, and its local scale.
void Digger::place(std::size_t stage) {
    eng::GameObject* piece = snowMesh.get();
    const eng::Transform* pose = stage < SnowPosition.size() ? SnowPosition[stage].get() : nullptr;
    if (piece == nullptr) {
        reportOnce(stage, "no snowMesh to place");
        return;
    }
    if (pose == nullptr) {
        reportOnce(stage, "SnowPosition[" + std::to_string(stage) + "] is missing");
        return;
    }
    piece->transform().setPosition(pose->position());
    piece->transform().setRotation(pose->rotation());
    piece->transform().setLocalScale(pose->localScale());
}

void Digger::growSides(float dy) {
    for (std::size_t side : {SideA, SideB}) {
        if (eng::GameObject* piece = mesh(side)) {
            eng::Vec3 scale = piece->transform().localScale();
            scale.y += dy;
            piece->transform().setLocalScale(scale);
        }
    }
}

// Goes by the name of the topmost object above the bucket, not by ForLoadersOnly; renaming that
// object would stop LoaderbucketinGround from being set or cleared.
bool Digger::onWheelLoader() {
    return transform().root().gameObject().name == LoaderRootName;
}

// The four checks run independently, in this order.
void Digger::onTriggerEnter(eng::Collider& col) {
    eng::GameObject& other = col.gameObject();
    if (other.compareTag(TerrainTag)) {
        enterGround();
    }
    if (other.compareTag(TruckTag)) {
        GlobalScripts::bucketinTruck = true;
    }
    sweep(other);
    if (other.name == SnowBoxName) {
        reattachSnowBox();
    }
}

void Digger::onTriggerExit(eng::Collider& col) {
    const eng::GameObject& other = col.gameObject();
    if (other.compareTag(TerrainTag)) {
        GlobalScripts::bucketinGround = false;
        if (onWheelLoader()) {
            GlobalScripts::LoaderbucketinGround = false;
        }
    }
    if (other.compareTag(TruckTag)) {
        GlobalScripts::bucketinTruck = false;
    }
}

void Digger::enterGround() {
    // The flags are set before the deformer lookup, so they hold even when RaiseLowerTerrain is
    // missing and only the transform hand-over is lost.
    GlobalScripts::bucketinGround = true;
    if (onWheelLoader()) {
        GlobalScripts::LoaderbucketinGround = true;
    }
    eng::GameObject* holder = Position.get();
    RaiseLowerTerrain* deformer =
        holder != nullptr ? holder->getComponent<RaiseLowerTerrain>() : nullptr;
    if (deformer == nullptr) {
        eng::Debug::logError(where() + ": Position carries no RaiseLowerTerrain; the terrain "
                                       "is not told where the bucket is");
        return;
    }
    deformer->setposition(&transform());
}

// Counted on every bucket; only the loader's shows the stages.
void Digger::sweep(eng::GameObject& piece) {
    for (const Piece& p : Pieces) {
        // The whole name has to match, so an object called "Left2" is neither hidden nor counted.
        if (piece.name == p.name) {
            piece.setActive(false);
            counter += p.amount;
            return;
        }
    }
}

void Digger::reattachSnowBox() {
    eng::GameObject* box = OBJ.get();
    parentTrigger* holder = box != nullptr ? box->getComponent<parentTrigger>() : nullptr;
    if (holder == nullptr) {
        eng::Debug::logError(where() + ": OBJ carries no parentTrigger; the snow box stays put");
        return;
    }
    // Only a box marked nullparent is taken back. The mark is cleared at the end, so further
    // contacts do nothing until it is set again; if Parent is missing the mark stays and the next
    // contact retries.
    if (!holder->nullparent) {
        return;
    }
    eng::GameObject* under = Parent.get();
    if (under == nullptr) {
        eng::Debug::logError(where() + ": Parent is not assigned; the snow box stays put");
        return;
    }
    box->transform().setParent(&under->transform());
    // A local position is relative to the parent, so this has to follow setParent; zero puts the
    // box at the new parent's origin.
    box->transform().setLocalPosition(eng::Vec3(0.0f));
    holder->nullparent = false;
    setActiveIfAssigned(holder->backmesh, false);
}
