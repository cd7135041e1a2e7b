/*
 * Keeps one navigation mesh with its crowd, plus a table of enabled agents, and carries state
 * between their transforms and the crowd. Building checks the settings, gathers the level's
 * shapes, carves the mesh and places the agents already enabled. Each frame runs in order: agents
 * moved by code are placed again and get fresh parameters, the crowd steps once, and the results
 * go back to the transforms. A crowd index holds just while its mesh lives, but a wanted target
 * outlasts it, so an agent can take up its path again after a rebuild.
 */
#include "engine/nav/NavSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "engine/nav/LevelGeometry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/recast/NavWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldShape.h"
#include "engine/terrain/Terrain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace eng {
namespace {

// Room for the agents of a busy level; more grow the table once.
constexpr std::size_t slotRoom = 256;
// A transform further than this from where the crowd last put it was moved by code.
constexpr float movedBy = 1e-4f;
// Below this speed an agent keeps its heading.
constexpr float turningSpeed = 0.1f;

// Exists for its side effect at program start: it registers a reset of whichever system get()
// returns when the reset runs.
const bool registered = Statics::registerReset([] { NavSystem::get().reset(); });

// Guards the entry points, because a NaN would slip through later tests such as distance >
// maxDistance, which are false for it.
bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string describe(Vec3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

// How far from an agent's feet the mesh may be for it to stand there.
Vec3 placementReach(const NavMeshAgent& agent, const NavMeshBuildSettings& s) {
    // Half extents of a search box: with both radii 0.5, a height of 2 and a climb of 0.4 it
    // reaches 1 to each side and 2 up and down.
    const float across = std::max(std::max(agent.radius, s.agentRadius), 0.25f) * 2.0f;
    return Vec3(across, std::max(agent.height, s.agentMaxClimb * 2.0f), across);
}

// How far from a destination the mesh may be for the agent to head there.
Vec3 destinationReach(const NavMeshAgent& agent) {
    // A radius of 0.5 and a height of 2 just meet the floors of 2 and 4, which smaller agents get
    // as well.
    const float across = std::max(agent.radius * 4.0f, 2.0f);
    const float up = std::max(agent.height * 2.0f, 4.0f);
    return Vec3(across, up, across);
}

// The build settings' faults, one clause each; empty when there are none.
std::string faultsOf(const NavMeshBuildSettings& s) {
    std::string faults;
    // Joins the clauses with "; " so that one log line names every fault. A cellSize of 0 gives
    // "cellSize is 0.000000: it must be positive".
    auto need = [&](bool ok, const char* field, float value, const char* rule) {
        if (!ok) {
            faults += std::string(faults.empty() ? "" : "; ") + field + " is " +
                      std::to_string(value) + ": it must be " + rule;
        }
    };
    auto positive = [](float v) {
        return std::isfinite(v) && v > 0.0f;
    };
    auto nonNegative = [](float v) {
        return std::isfinite(v) && v >= 0.0f;
    };
    need(nonNegative(s.agentRadius), "agentRadius", s.agentRadius, "0 or more");
    need(positive(s.agentHeight), "agentHeight", s.agentHeight, "positive");
    need(nonNegative(s.agentMaxClimb), "agentMaxClimb", s.agentMaxClimb, "0 or more");
    need(std::isfinite(s.agentMaxSlope) && s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f,
         "agentMaxSlope", s.agentMaxSlope, "from 0 to under 90 degrees");
    need(positive(s.cellSize), "cellSize", s.cellSize, "positive");
    need(positive(s.cellHeight), "cellHeight", s.cellHeight, "positive");
    need(s.tileSize >= 8 && s.tileSize <= 1024, "tileSize", float(s.tileSize), "8 to 1024 cells");
    need(nonNegative(s.minRegionArea), "minRegionArea", s.minRegionArea, "0 or more");
    need(s.maxAgents >= 1 && s.maxAgents <= 4096, "maxAgents", float(s.maxAgents), "1 to 4096");
    return faults;
}

// A layer outside 0 to 31 is tested as layer 0, since shifting by a negative count or by 32 and
// more is undefined. With mask 5, layers 0, 2 and 40 pass and layer 1 does not.
bool inLayers(std::uint32_t mask, int layer) {
    const int bit = layer >= 0 && layer <= 31 ? layer : 0;
    return ((mask >> bit) & 1u) != 0;
}

LevelGeometry gatherLevel(const NavMeshBuildSettings& settings) {
    LevelGeometry level;
    for (Terrain* terrain : Terrain::activeTerrains()) {
        level.addHeightMap(terrain->terrainData, terrain->transform().position());
    }
    if (PhysicsWorld* physics = PhysicsWorld::current()) {
        physics->forEachStaticCollider([&](const WorldShape& shape) {
            // Height fields pass whatever the mask says.
            if (inLayers(settings.layerMask, shape.layer) ||
                shape.kind == ColliderShape::Kind::HeightField) {
                level.addShape(shape);
            }
        });
    }
    return level;
}

// A usable setting of an agent: finite and at least `least`. A bad one is
// reported (once an agent) and `fallback` used.
float usable(float value, float least, float fallback, const char* field, const NavMeshAgent& agent,
             bool& reported) {
    if (std::isfinite(value) && value >= least) {
        return value;
    }
    // The flag is shared by all the settings of a slot, so after one bad field the others fall
    // back silently until the agent gets a fresh slot. Without it the same error would be logged
    // every frame.
    if (!reported) {
        reported = true;
        Debug::logError(agent.location() + ": " + field + " is " + std::to_string(value) +
                        ", which is out of range; " + std::to_string(fallback) + " is used");
    }
    return fallback;
}

} // namespace

// One entry of the table. A free entry has a null agent and a crowd of -1, and loops that use the
// agent must skip it. Entries may move when enable() grows the table, so no pointer to one may be
// kept across that.
struct NavSystem::Slot {
    NavMeshAgent* agent = nullptr;
    int crowd = -1; // its index in the crowd, -1 off the mesh
    Vec3 placed{0}; // where its transform was, as last put or found
    bool wantsPath = false;
    // Kept beside the snapped destination so that a rebuilt mesh is searched from the point first
    // given.
    Vec3 asked{0};       // the target asked for
    Vec3 destination{0}; // the mesh point the path leads to
    // This frame's walk: the most speed that still stops it in time, and
    // whether it is on the last stretch of its path.
    float speedLimit = std::numeric_limits<float>::infinity();
    bool lastStretch = false;
    bool reported = false;     // a bad setting of its was reported
    bool reportedFull = false; // it found the crowd full
};

NavSystem& NavSystem::get() {
    if (current_ != nullptr) {
        return *current_;
    }
    static NavSystem spare;
    return spare;
}

NavSystem::NavSystem() {
    slots_.reserve(slotRoom);
    free_.reserve(slotRoom);
}

// The agents still enabled (none, once their scenes are torn down) forget it.
NavSystem::~NavSystem() {
    reset();
    if (current_ == this) {
        current_ = nullptr;
    }
}

// --- the mesh ---------------------------------------------------------------

bool NavSystem::build(const NavMeshBuildSettings& settings, const void* owner) {
    // The old mesh goes first, so a failure below leaves none, while settings_ stays as it was.
    clear();
    const std::string faults = faultsOf(settings);
    if (!faults.empty()) {
        Debug::logError("the navigation mesh was not built: NavMeshBuildSettings " + faults);
        return false;
    }
    const LevelGeometry level = gatherLevel(settings);
    if (level.empty()) {
        Debug::logError("the navigation mesh was not built: there is no active terrain and no "
                        "static collider to walk on");
        return false;
    }
    std::string error;
    world_ = recast::NavWorld::build(level, settings, error);
    if (!world_) {
        Debug::logError("the navigation mesh was not built: " + error);
        return false;
    }
    // Set before the agents are placed, because placementReach() reads the radius and climb from
    // it.
    settings_ = settings;
    owner_ = owner;
    // clear() took every slot off the mesh but left wantsPath alone, so place() also requests the
    // earlier targets again.
    for (Slot& slot : slots_) {
        if (slot.agent != nullptr) {
            place(slot);
        }
    }
    return true;
}

void NavSystem::clear() {
    // The crowd is freed whole with the world, so no agent is removed singly. The indices must
    // still go, or they would name other agents in the next crowd.
    for (Slot& slot : slots_) {
        slot.crowd = -1;
    }
    world_.reset();
    owner_ = nullptr;
}

std::optional<NavMeshHit> NavSystem::sample(Vec3 point, float maxDistance) const {
    if (!finite(point) || !std::isfinite(maxDistance)) {
        Debug::logError("Navigation.samplePosition near " + describe(point) + " within " +
                        std::to_string(maxDistance) + ": the point and distance must be numbers");
        return std::nullopt;
    }
    if (!world_ || maxDistance < 0.0f) {
        return std::nullopt;
    }
    // The search box has corners further off than maxDistance. With maxDistance 1, a point offset
    // by (0.9, 0, 0.9) lies in the box but about 1.27 away, so the test below rejects it.
    const std::optional<Vec3> found = world_->nearest(point, Vec3(maxDistance));
    if (!found) {
        return std::nullopt;
    }
    const float distance = glm::distance(point, *found);
    if (distance > maxDistance) {
        return std::nullopt;
    }
    return NavMeshHit{*found, distance};
}

std::size_t NavSystem::agentsOnMesh() const {
    return static_cast<std::size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.crowd >= 0; }));
}

// --- agents -----------------------------------------------------------------

NavSystem::Slot* NavSystem::slotOf(const NavMeshAgent& agent) {
    // The index alone proves nothing, as it may come from another NavSystem. It counts only if the
    // slot points back to this agent.
    const int i = agent.slot_;
    return i >= 0 && static_cast<std::size_t>(i) < slots_.size() && slots_[i].agent == &agent
               ? &slots_[i]
               : nullptr;
}

const NavSystem::Slot* NavSystem::slotOf(const NavMeshAgent& agent) const {
    return const_cast<NavSystem*>(this)->slotOf(agent);
}

void NavSystem::enable(NavMeshAgent& agent) {
    // Enabling twice changes nothing; otherwise the agent would hold two slots and walk in the
    // crowd twice.
    if (slotOf(agent) != nullptr) {
        return;
    }
    int index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<int>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot = Slot{};
    slot.agent = &agent;
    agent.slot_ = index;
    ++enabled_;
    place(slot);
}

void NavSystem::disable(NavMeshAgent& agent) {
    Slot* slot = slotOf(agent);
    agent.slot_ = -1;
    if (slot == nullptr) {
        return;
    }
    // Must come before the slot is wiped, which would lose the index and leave an ownerless agent
    // in the crowd.
    leaveCrowd(*slot);
    *slot = Slot{};
    free_.push_back(static_cast<int>(slot - slots_.data()));
    --enabled_;
}

// Joins the crowd where the agent stands, if the mesh is near its feet.
void NavSystem::place(Slot& slot) {
    NavMeshAgent& agent = *slot.agent;
    // Noted even if the agent ends up off the mesh: update() then tries again only once the
    // transform has moved from here, not every frame.
    slot.placed = agent.transform().position();
    if (!world_) {
        return;
    }
    const Vec3 feet = slot.placed - Vec3(0, agent.baseOffset, 0);
    if (!finite(feet)) {
        return;
    }
    const std::optional<Vec3> at = world_->nearest(feet, placementReach(agent, settings_));
    if (!at) {
        return;
    }
    // Overwrites the index, so the slot must already be out of the crowd when place() is called.
    slot.crowd = world_->addAgent(*at, paramsFor(slot));
    if (slot.crowd < 0) {
        if (!slot.reportedFull) {
            slot.reportedFull = true;
            Debug::logError(agent.location() +
                            " stays off the navigation mesh: the crowd is full (" +
                            std::to_string(settings_.maxAgents) + " agents, maxAgents)");
        }
        return;
    }
    slot.reportedFull = false;
    // Takes up a target that outlasted the last stay in the crowd. If no mesh lies within reach of
    // it now, the path is given up.
    if (slot.wantsPath) {
        slot.wantsPath = world_->requestTarget(slot.crowd, slot.asked, destinationReach(agent),
                                               slot.destination);
    }
}

void NavSystem::leaveCrowd(Slot& slot) {
    if (slot.crowd >= 0 && world_) {
        world_->removeAgent(slot.crowd);
    }
    slot.crowd = -1;
}

bool NavSystem::setDestination(NavMeshAgent& agent, Vec3 target) {
    Slot* slot = slotOf(agent);
    if (!finite(target)) {
        Debug::logError(agent.location() + ": setDestination to " + describe(target) +
                        ", which is not a point");
        return false;
    }
    if (slot == nullptr || slot->crowd < 0) {
        Debug::logError(agent.location() + ": setDestination to " + describe(target) +
                        " needs an active agent on the navigation mesh");
        return false;
    }
    Vec3 snapped;
    // On failure the slot is still untouched, so an earlier path carries on.
    if (!world_->requestTarget(slot->crowd, target, destinationReach(agent), snapped)) {
        return false;
    }
    slot->wantsPath = true;
    slot->asked = target;
    slot->destination = snapped;
    return true;
}

Vec3 NavSystem::destination(const NavMeshAgent& agent) const {
    const Slot* slot = slotOf(agent);
    return slot != nullptr && slot->wantsPath ? slot->destination : agent.transform().position();
}

float NavSystem::remainingDistance(const NavMeshAgent& agent) const {
    const Slot* slot = slotOf(agent);
    if (slot == nullptr || slot->crowd < 0 || !slot->wantsPath) {
        return 0.0f;
    }
    switch (world_->pathState(slot->crowd)) {
    case recast::PathState::Valid:
        return world_->remainingDistance(slot->crowd);
    case recast::PathState::None:
        return 0.0f;
    default:
        // Pending and Failed: infinity keeps a comparison with a stopping distance from reading as
        // arrival. The 0 for no path does read that way, and hasPath() tells the cases apart.
        return std::numeric_limits<float>::infinity();
    }
}

bool NavSystem::hasPath(const NavMeshAgent& agent) const {
    const Slot* slot = slotOf(agent);
    return slot != nullptr && slot->crowd >= 0 && slot->wantsPath &&
           world_->pathState(slot->crowd) == recast::PathState::Valid;
}

bool NavSystem::pathPending(const NavMeshAgent& agent) const {
    const Slot* slot = slotOf(agent);
    return slot != nullptr && slot->crowd >= 0 && slot->wantsPath &&
           world_->pathState(slot->crowd) == recast::PathState::Pending;
}

void NavSystem::resetPath(NavMeshAgent& agent) {
    Slot* slot = slotOf(agent);
    if (slot == nullptr) {
        return;
    }
    if (slot->crowd >= 0) {
        world_->resetTarget(slot->crowd);
    }
    // Cleared off the mesh too, or place() would take the path up again later.
    slot->wantsPath = false;
}

bool NavSystem::warp(NavMeshAgent& agent, Vec3 position) {
    if (!finite(position)) {
        Debug::logError(agent.location() + ": warp to " + describe(position) +
                        ", which is not a point");
        return false;
    }
    // Moves first because place() reads the transform. An agent without a slot is moved as well,
    // though the result is then false.
    agent.transform().setPosition(position);
    Slot* slot = slotOf(agent);
    if (slot == nullptr) {
        return false;
    }
    leaveCrowd(*slot);
    slot->wantsPath = false;
    place(*slot);
    return slot->crowd >= 0;
}

bool NavSystem::onMesh(const NavMeshAgent& agent) const {
    const Slot* slot = slotOf(agent);
    return slot != nullptr && slot->crowd >= 0;
}

Vec3 NavSystem::velocity(const NavMeshAgent& agent) const {
    const Slot* slot = slotOf(agent);
    return slot != nullptr && slot->crowd >= 0 ? world_->velocity(slot->crowd) : Vec3(0);
}

// --- the frame --------------------------------------------------------------

// How the agent walks this frame: on the last stretch of its path it goes
// straight for the end, braking so as to stop at its stopping distance.
void NavSystem::prepare(Slot& slot) {
    const NavMeshAgent& agent = *slot.agent;
    slot.speedLimit = std::numeric_limits<float>::infinity();
    slot.lastStretch = false;
    if (slot.crowd < 0) {
        return;
    }
    if (slot.wantsPath && world_->pathState(slot.crowd) == recast::PathState::Valid) {
        if (const std::optional<float> left = world_->distanceToEndThroughCorners(slot.crowd)) {
            const float stop = std::isfinite(agent.stoppingDistance)
                                   ? std::max(agent.stoppingDistance, 0.0f)
                                   : 0.0f;
            const float acceleration =
                std::max(std::isfinite(agent.acceleration) ? agent.acceleration : 0.0f, 0.0f);
            // The crowd itself slows an agent within two radii of the end, by
            // the share of them left; the limit is of the speed it walks at.
            const float slowing = std::max(agent.radius, 0.0f) * 2.0f;
            const float share = *left < slowing ? std::max(*left / slowing, 1e-3f) : 1.0f;
            // Braking at a over a distance d takes off a speed of sqrt(2ad). With acceleration 8,
            // radius 0.5, no stopping distance and 0.5 left, share is 0.5 and the limit is 2.83 /
            // 0.5, about 5.66, which the crowd halves again. The 1e-3 floor avoids dividing by
            // zero at the very end.
            slot.speedLimit = std::sqrt(2.0f * acceleration * std::max(*left - stop, 0.0f)) / share;
            slot.lastStretch = *left < std::max(slowing, 1.0f) + stop;
        }
    }
    // Sent every frame, which is how changes to the agent's own fields reach the crowd.
    world_->setParams(slot.crowd, paramsFor(slot));
}

recast::AgentParams NavSystem::paramsFor(Slot& slot) {
    const NavMeshAgent& agent = *slot.agent;
    bool& reported = slot.reported;
    recast::AgentParams params;
    params.radius = usable(agent.radius, 0.0f, 0.5f, "radius", agent, reported);
    params.height = usable(agent.height, 1e-3f, 2.0f, "height", agent, reported);
    params.maxAcceleration =
        usable(agent.acceleration, 0.0f, 8.0f, "acceleration", agent, reported);
    const float speed = usable(agent.speed, 0.0f, 3.5f, "speed", agent, reported);
    // A stopped agent keeps its path and its place in the crowd, so it walks on once isStopped is
    // cleared. Away from the path's end speedLimit is infinite and the agent's own speed counts.
    params.maxSpeed = agent.isStopped ? 0.0f : std::min(speed, slot.speedLimit);
    params.avoidObstacles = !slot.lastStretch;
    return params;
}

void NavSystem::writeBack(Slot& slot, float deltaTime) {
    NavMeshAgent& agent = *slot.agent;
    Transform& transform = agent.transform();
    if (agent.updatePosition) {
        const Vec3 to = world_->position(slot.crowd) + Vec3(0, agent.baseOffset, 0);
        if (glm::distance(transform.position(), to) > 1e-6f) {
            transform.setPosition(to);
        }
    }
    // Read back from the transform rather than taken from `to`, so that update() does not mistake
    // a rounding difference for a move by code.
    slot.placed = transform.position();
    const Vec3 v = world_->velocity(slot.crowd);
    if (!agent.updateRotation || std::hypot(v.x, v.z) < turningSpeed) {
        return;
    }
    const float heading = glm::degrees(std::atan2(v.x, v.z));
    const float facing = math::yawOf(transform.rotation());
    // Picks the shorter way round: a heading of 170 and a facing of -170 differ by 340, which
    // becomes -20.
    const float turn = std::remainder(heading - facing, 360.0f);
    // At 120 degrees a second and 0.02 seconds this is 2.4, so a turn of -20 is cut to -2.4. A
    // negative angularSpeed counts as 0, since clamp needs its lower bound not above its upper.
    const float most = std::max(agent.angularSpeed, 0.0f) * deltaTime;
    const float step = std::clamp(turn, -most, most);
    if (step != 0.0f) {
        transform.setRotation(glm::angleAxis(glm::radians(step), Vec3(0, 1, 0)) *
                              transform.rotation());
    }
}

void NavSystem::update(float deltaTime) {
    // Written as a negated > so that NaN is turned away along with zero and negative steps.
    if (!world_ || !(deltaTime > 0.0f)) {
        return;
    }
    for (Slot& slot : slots_) {
        if (slot.agent == nullptr) {
            continue;
        }
        // Moved from code since the crowd last put it: it stands where it was
        // put. An agent that leaves its transform alone goes its own way.
        const bool follows = slot.crowd < 0 || slot.agent->updatePosition;
        if (follows && glm::distance(slot.agent->transform().position(), slot.placed) > movedBy) {
            // wantsPath survives this, unlike in warp(), so the agent heads for the same target
            // from its new place.
            leaveCrowd(slot);
            place(slot);
        }
        prepare(slot);
    }
    world_->update(deltaTime);
    for (Slot& slot : slots_) {
        if (slot.agent != nullptr && slot.crowd >= 0) {
            writeBack(slot, deltaTime);
        }
    }
}

void NavSystem::rawCrowdUpdate(float deltaTime) {
    // The parameters last sent by prepare() stay in force here, braking limits included.
    if (world_ && deltaTime > 0.0f) {
        world_->update(deltaTime);
    }
}

void NavSystem::reset() {
    // The agents outlive their slots, so each is told it has none; a later disable() then finds
    // nothing to free.
    for (Slot& slot : slots_) {
        if (slot.agent != nullptr) {
            slot.agent->slot_ = -1;
        }
    }
    clear();
    slots_.clear();
    free_.clear();
    enabled_ = 0;
    settings_ = NavMeshBuildSettings{};
}

} // namespace eng
