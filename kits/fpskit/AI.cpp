/*
 * Runs a creature's behaviour as a small state machine on top of its navigation agent. spawnNpc()
 * starts a routine that places the agent and picks the first mode; from then on update() looks for
 * a wanted target, which overrides the other modes, and otherwise runs the step of the current
 * mode. Paths are requested through headFor(), which also stores the destination that arrived()
 * measures against and sets the gait. A patrol without waypoints, or without a way to the next
 * one, ends in standStill().
 */
#include "kits/fpskit/AI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "kits/fpskit/NpcRegistry.h"
#include "kits/fpskit/OffMeshHandler.h"
#include "kits/fpskit/WaypointGroup.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kits::fpskit {

namespace {

constexpr std::string_view playerTag = "Player";

// Height is left out, so an origin above or below the point doesn't count: (0, 0, 0) to (3, 5, 4)
// gives 5.
float flatDistance(eng::Vec3 a, eng::Vec3 b) {
    return glm::length(eng::Vec2(a.x - b.x, a.z - b.z));
}

// Every collider of the creature's tree, its own object first.
void collectColliders(const eng::GameObject& object, std::vector<eng::Ref<eng::Collider>>& out) {
    for (eng::Collider* collider : object.getComponents<eng::Collider>()) {
        out.emplace_back(collider);
    }
    for (const eng::GameObject* child : object.children()) {
        collectColliders(*child, out);
    }
}

} // namespace

void AI::awake() {
    if (!agent) {
        agent = getComponent<eng::NavMeshAgent>();
    }
    if (!animator) {
        animator = gameObject().getComponentInChildren<eng::Animator>(true);
    }
    // A list with even one entry is kept as it is; the tree is searched only when none was set.
    if (colliders.empty()) {
        collectColliders(gameObject(), colliders);
    }
}

// Each enable is a new life (a pooled creature comes back as another): it
// has not been hurt and goes after no one until its spawner says so.
void AI::onEnable() {
    NpcRegistry::registerNpc(*this);
    mode_ = Mode::Idle;
    // playGait() skips a state equal to gait_, so without this a creature that ended its last life
    // in "Idle" would get no play call for its first "Idle".
    gait_ = {};
    damaged = false;
    playerAttacked = false;
    target = nullptr;
    targetAI = nullptr;
}

void AI::start() {
    if (!player_) {
        player_ = eng::GameObject::findWithTag(playerTag);
    }
}

void AI::onDestroy() {
    NpcRegistry::unregisterNpc(*this);
}

void AI::spawnNpc() {
    startRoutine(spawnRoutine());
}

// Puts the agent where the spawner placed the creature, then sets it going.
eng::Routine AI::spawnRoutine() {
    eng::NavMeshAgent* nav = agent.get();
    // The order matters: the agent is warped first, and only then asked whether it is on the mesh.
    if (nav == nullptr || !nav->warp(transform().position()) || !nav->isOnNavMesh()) {
        takeOffMesh();
        co_return;
    }
    // update() returns early while the agent is stopped, so a flag left from before would freeze
    // the new life.
    nav->isStopped = false;
    // start() may not have run yet, or may have found no player at that time.
    if (!player_) {
        player_ = eng::GameObject::findWithTag(playerTag);
    }
    if (huntPlayer) {
        // A target set beforehand is kept; the player is only the default.
        if (!target && player_) {
            target = player_->transform();
        }
        if (target) {
            mode_ = Mode::Hunt;
            // Recorded before the path is asked for, so if that fails the hunt tries again once
            // the target has moved more than repathDistance from here.
            pathedTargetAt_ = target->position();
            headFor(pathedTargetAt_, true);
            co_return;
        }
    }
    resumeRoute();
}

void AI::resumeRoute() {
    if (standWatch) {
        standStill();
        return;
    }
    startPatrol();
}

// update() does nothing for StandWatch, so the creature stays until it has a wanted target or is
// told to go elsewhere.
void AI::standStill() {
    mode_ = Mode::StandWatch;
    if (eng::NavMeshAgent* nav = agent.get(); nav != nullptr && nav->isOnNavMesh()) {
        nav->resetPath();
    }
    playGait(idleState);
}

void AI::takeOffMesh() {
    eng::Debug::logWarning("AI on '" + gameObject().path() +
                           "': not on the navigation mesh; taking it out of play");
    if (auto* handler = gameObject().getComponent<OffMeshHandler>()) {
        handler->removeOffMesh(*this);
        return;
    }
    gameObject().setActive(false);
}

void AI::startPatrol() {
    const WaypointGroup* group = waypointGroup.get();
    if (group == nullptr || group->empty()) {
        if (group != nullptr) {
            eng::Debug::logWarning("AI on '" + gameObject().path() + "': waypoint group '" +
                                   group->gameObject().path() + "' has no waypoints; it stands");
        }
        standStill();
        return;
    }
    const auto count = static_cast<int>(group->count());
    int first = firstWaypoint;
    // With 4 waypoints, 0 and 5 both fall back to 1, while 4 is accepted and becomes index 3
    // below.
    if (first < 1 || first > count) {
        eng::Debug::logWarning("AI on '" + gameObject().path() + "': first waypoint " +
                               std::to_string(firstWaypoint) + " is outside 1.." +
                               std::to_string(count) + " of '" + group->gameObject().path() +
                               "'; it starts at 1");
        first = 1;
    }
    waypoint_ = static_cast<std::size_t>(first - 1);
    mode_ = Mode::Patrol;
    if (!headFor(group->point(waypoint_), !walkOnPatrol)) {
        standAtUnreachable(group->point(waypoint_));
    }
}

// The target is not cleared here: while wantsTarget() holds, the next update() that gets past its
// agent checks turns back to the hunt. Call stopMoving() first to drop the target.
void AI::goToPosition(eng::Vec3 point, bool run) {
    if (eng::NavMeshAgent* nav = agent.get()) {
        nav->isStopped = false;
    }
    mode_ = Mode::GoTo;
    if (!headFor(point, run)) {
        mode_ = Mode::Idle;
        playGait(idleState);
    }
}

void AI::stopMoving() {
    target = nullptr;
    targetAI = nullptr;
    // Left in Hunt without a target, the next update() would resume the route; Idle keeps the
    // creature where it is.
    mode_ = Mode::Idle;
    if (eng::NavMeshAgent* nav = agent.get(); nav != nullptr && nav->isOnNavMesh()) {
        nav->resetPath();
    }
    playGait(idleState);
}

// The destination and the gait change only after the agent has accepted the point, so a refusal
// leaves both as they were and the caller chooses what to do instead.
bool AI::headFor(eng::Vec3 point, bool run) {
    eng::NavMeshAgent* nav = agent.get();
    if (nav == nullptr || !nav->isOnNavMesh()) {
        return false;
    }
    nav->speed = run ? runSpeed : walkSpeed;
    if (!nav->setDestination(point)) {
        return false;
    }
    destination_ = point;
    playGait(run ? runState : walkState);
    return true;
}

void AI::standAtUnreachable(eng::Vec3 point) {
    eng::Debug::logWarning("AI on '" + gameObject().path() + "': no way to (" +
                           std::to_string(point.x) + ", " + std::to_string(point.y) + ", " +
                           std::to_string(point.z) + "); it stands");
    standStill();
}

// Asks the animator for a state only when it differs from the last one, so callers may repeat it
// every frame. gait_ is a view, not a copy: the text passed in must outlive it, as the static
// state names do.
void AI::playGait(std::string_view state) {
    if (gait_ == state) {
        return;
    }
    gait_ = state;
    if (eng::Animator* anim = animator.get()) {
        anim->play(state);
    }
}

void AI::update() {
    // Comes before the early returns, so playerIsBehind stays current even while the agent is
    // stopped or off the mesh.
    updatePlayerIsBehind();
    eng::NavMeshAgent* nav = agent.get();
    if (nav == nullptr || nav->isStopped || !nav->isOnNavMesh()) {
        return;
    }
    // Tested ahead of the mode, so a wanted target interrupts a patrol, a watch or a go-to alike.
    if (wantsTarget()) {
        updateHunt();
        return;
    }
    switch (mode_) {
    case Mode::Hunt:
        // The target is gone or no longer wanted: back to the route, if any.
        resumeRoute();
        break;
    case Mode::Patrol:
        updatePatrol();
        break;
    case Mode::GoTo:
        updateGoTo();
        break;
    case Mode::Idle:
    case Mode::StandWatch:
        break;
    }
}

bool AI::wantsTarget() const {
    return (huntPlayer || damaged) && target.get() != nullptr;
}

void AI::updateHunt() {
    const eng::Vec3 at = target->position();
    // Measured from where the last path was aimed, not from the last frame, so slow drift adds up.
    // With repathDistance 1, a target pathed at x = 10 gets no new path at 10.8 but does at 11.2.
    if (mode_ != Mode::Hunt || glm::length(at - pathedTargetAt_) > repathDistance) {
        mode_ = Mode::Hunt;
        pathedTargetAt_ = at;
        headFor(at, true);
        return;
    }
    // The mode stays Hunt, so the creature runs again as soon as the target moves far enough.
    if (arrived()) {
        playGait(idleState);
    }
}

void AI::updatePatrol() {
    const WaypointGroup* group = waypointGroup.get();
    if (group == nullptr || group->empty()) {
        standStill();
        return;
    }
    if (!arrived()) {
        return;
    }
    // The group may have shrunk since the last step: index 5 of 3 points is held to 2 before
    // moving on. The empty check above keeps count() - 1 from wrapping around.
    waypoint_ = group->next(std::min(waypoint_, group->count() - 1));
    if (!headFor(group->point(waypoint_), !walkOnPatrol)) {
        standAtUnreachable(group->point(waypoint_));
    }
}

void AI::updateGoTo() {
    if (arrived()) {
        mode_ = Mode::Idle;
        playGait(idleState);
    }
}

// Needs a non-null agent, which update() has checked before any caller gets here.
bool AI::arrived() const {
    const eng::NavMeshAgent& nav = *agent;
    // While a path is still being worked out, having none yet must not pass for arrival.
    if (nav.pathPending()) {
        return false;
    }
    // The larger value wins: with arriveDistance 0.5 and a stopping distance of 2, waiting for 0.5
    // could last forever.
    const float reach = std::max(arriveDistance, nav.stoppingDistance);
    // Having no path counts as arrival, so a patrol whose path is lost goes on to its next point.
    return !nav.hasPath() || nav.remainingDistance() <= reach ||
           flatDistance(transform().position(), destination_) <= reach;
}

void AI::updatePlayerIsBehind() {
    const eng::GameObject* player = player_.get();
    if (player == nullptr || !player->activeInHierarchy()) {
        playerIsBehind = false;
        return;
    }
    const eng::Transform& own = transform();
    const eng::Vec3 toPlayer = player->transform().position() - own.position();
    const eng::Vec2 flat(toPlayer.x, toPlayer.z);
    const eng::Vec3 forward = own.forward();
    // Only the sign of the dot product matters. Facing +z, a player at offset (0.5, -2) is about
    // 2.06 away with a product of -2, so behind; one exactly beside gives 0 and is not.
    playerIsBehind = glm::length(flat) <= behindDistance &&
                     glm::dot(flat, eng::Vec2(forward.x, forward.z)) < 0.0f;
}

eng::Vec3 AI::eyePosition() const {
    return transform().position() + eng::Vec3(0.0f, eyeHeight, 0.0f);
}

eng::Vec3 AI::targetEyePosition() const {
    if (const eng::Transform* t = target.get()) {
        return t->position() + eng::Vec3(0.0f, targetEyeHeight, 0.0f);
    }
    // Without a target, a direction taken from eyePosition() to this point has zero length, so
    // check before normalizing it.
    return eyePosition();
}

const eng::Operations& AI::operations() const {
    // Built on the first call and shared by all creatures.
    static const eng::Operations table{
        eng::operation<&AI::spawnNpc>(),
        eng::operation<&AI::stopMoving>(),
    };
    return table;
}

} // namespace kits::fpskit
