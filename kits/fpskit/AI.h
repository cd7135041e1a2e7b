#pragma once
// A creature's mind on a navigation agent. It patrols a waypoint group,
// stands watch, hunts a target, or walks or runs to a point it is sent to;
// its animator plays "Walk", "Run" or "Idle" as its gait changes.
//
// Who decides what:
// - the spawner sets spawner, spawned, huntPlayer, waypointGroup,
//   firstWaypoint, standWatch and walkOnPatrol, then calls spawnNpc();
// - the creature's damage code reads and writes the flags and the target when
//   it is hurt (a damaged creature, or one hunting the player, goes after its
//   target), and switches the parts off when it dies.
//
// The spawn routine checks the agent first: a creature off the navigation
// mesh is logged as a warning and handed, once, to the OffMeshHandler on its
// object (without one, it deactivates itself).
//
// Each enable starts a new life (a pooled creature comes back as another):
// damaged, playerAttacked, target and targetAI are cleared.
//
// Each frame it looks at the player (the object tagged "Player", found once
// at start) to keep playerIsBehind, and moves its agent only when something
// changes: a new waypoint, the target moving more than `repathDistance`, or
// a go-to. A walking crowd allocates nothing frame to frame.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "kits/fpskit/NpcAttack.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace eng {
class Transform;
}

namespace kits::fpskit {

class NpcSpawnerLink;
class WaypointGroup;

class AI : public eng::BehaviourOf<AI> {
public:
    // What it is doing now.
    enum class Mode { Idle, Patrol, StandWatch, Hunt, GoTo };

    // The animator states it plays.
    static constexpr std::string_view runState = "Run";
    static constexpr std::string_view walkState = "Walk";
    static constexpr std::string_view idleState = "Idle";

    // Flags the damage code reads and writes.
    bool damaged = false;            // hurt badly enough to turn on its attacker
    bool huntPlayer = false;         // going after the player
    bool ignoreFriendlyFire = false; // hits from the player never turn it
    bool playerAttacked = false;     // the player is who hurt it
    bool playerIsBehind = false;     // the player stands within reach at its back

    int factionNum = 1;
    float eyeHeight = 1.6f; // above its object's origin

    // What it goes after (a damaged creature, or one hunting the player).
    eng::Ref<eng::Transform> target;
    eng::Ref<AI> targetAI;         // the target's own AI, when it is a creature
    float targetEyeHeight = 0.0f;  // above the target's origin
    float timeLastAttacked = 0.0f; // game time of the last hit taken

    // Its parts; absent ones are skipped. Those left unset are taken when it
    // awakes: the agent from its object, the animator and the colliders from
    // its object and everything under it.
    eng::Ref<eng::Animator> animator;
    std::vector<eng::Ref<eng::Collider>> colliders;
    eng::Ref<eng::NavMeshAgent> agent;
    eng::Ref<NpcAttack> npcAttack;
    eng::Ref<eng::AudioSource> vocalAudio;

    // Set by the spawner before spawnNpc().
    NpcSpawnerLink* spawner = nullptr; // not owned; the spawner outlives its creatures
    bool spawned = false;
    eng::Ref<WaypointGroup> waypointGroup;
    int firstWaypoint = 1;    // 1-based
    bool standWatch = false;  // stand where it is instead of patrolling
    bool walkOnPatrol = true; // walk from waypoint to waypoint (false: run)

    // Movement.
    float walkSpeed = 1.5f;
    float runSpeed = 6.0f;
    float arriveDistance = 0.5f; // a point is reached this close
    float repathDistance = 1.0f; // the target moves this far before a new path
    float behindDistance = 2.5f; // playerIsBehind within this reach

    // Starts the spawn routine: off the mesh it is taken out; otherwise it
    // hunts the player (huntPlayer), stands watch (standWatch, or no usable
    // waypoint group) or patrols from firstWaypoint.
    void spawnNpc();
    // Walks or runs to a point; it stands there ("Idle") once arrived.
    void goToPosition(eng::Vec3 point, bool run);
    // Stops where it is and forgets its target.
    void stopMoving();

    Mode mode() const { return mode_; }
    // The patrol point it is heading for, 0-based.
    std::size_t waypointIndex() const { return waypoint_; }
    eng::Vec3 eyePosition() const;
    // The target's eye point, or its own eye point without a target.
    eng::Vec3 targetEyePosition() const;

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    const eng::Operations& operations() const override;

private:
    eng::Routine spawnRoutine();
    void takeOffMesh();
    // Back to standing watch or patrolling, as the flags say.
    void resumeRoute();
    void startPatrol();
    void standStill();
    // False when the agent is off the mesh or finds no way there.
    bool headFor(eng::Vec3 point, bool run);
    void standAtUnreachable(eng::Vec3 point);
    void playGait(std::string_view state);
    void updateHunt();
    void updatePatrol();
    void updateGoTo();
    void updatePlayerIsBehind();
    bool arrived() const;
    bool wantsTarget() const;

    Mode mode_ = Mode::Idle;
    std::size_t waypoint_ = 0;
    eng::Vec3 destination_{0.0f};
    eng::Vec3 pathedTargetAt_{0.0f}; // where the target stood at the last path
    eng::Ref<eng::GameObject> player_;
    std::string_view gait_; // the state last played
};

} // namespace kits::fpskit
