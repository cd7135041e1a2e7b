/*
 * Turns a flee order into one navigation destination and then watches for its end. flee works out
 * the point, hands it to the agent and enters Fleeing only once the agent accepts it; update does
 * nothing in Idle and otherwise returns the animal there on arrival, or when the agent or its path
 * is gone.
 */
#include "kits/animalai/AnimalAI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace kits::animalai {

void AnimalAI::awake() {
    if (!agent) {
        agent = getComponent<eng::NavMeshAgent>();
    }
    if (!animator) {
        animator = gameObject().getComponentInChildren<eng::Animator>(true);
    }
}

void AnimalAI::setCurrentTarget(eng::Transform* target) {
    currentTarget_ = target;
}

eng::Transform* AnimalAI::currentTarget() const {
    return currentTarget_.get();
}

void AnimalAI::flee() {
    const eng::Transform* from = currentTarget_.get();
    if (from == nullptr) {
        eng::Debug::logWarning("AnimalAI on '" + gameObject().path() +
                               "': told to flee with no current target; it stays");
        return;
    }
    eng::NavMeshAgent* nav = agent.get();
    if (nav == nullptr) {
        eng::Debug::logWarning("AnimalAI on '" + gameObject().path() +
                               "': told to flee with no navigation agent; it stays");
        return;
    }
    const eng::Vec3 own = transform().position();
    eng::Vec3 away = own - from->position();
    // Flee on the level, whatever the height difference. From (3, 0, 4) with the target at (0, 2,
    // 0), away becomes (3, 0, 4) of length 5, and a fleeDistance of 30 gives the point (21, 0,
    // 28).
    away.y = 0.0f;
    // Also true when the target is straight above or below. A zero vector cannot be normalised, so
    // a direction must be found first.
    if (glm::length(away) <= 0.0f) {
        away = transform().forward();
        away.y = 0.0f;
    }
    // Facing straight up or down leaves no level part either, so a fixed direction is used.
    if (glm::length(away) <= 0.0f) {
        away = eng::Vec3(0.0f, 0.0f, 1.0f);
    }
    fleePoint_ = own + glm::normalize(away) * fleeDistance;
    nav->isStopped = false;
    nav->speed = runSpeed;
    if (!nav->setDestination(fleePoint_)) {
        eng::Debug::logWarning("AnimalAI on '" + gameObject().path() +
                               "': no way to flee along; it stays");
        return;
    }
    state_ = State::Fleeing;
    play(runState);
}

void AnimalAI::update() {
    if (state_ != State::Fleeing) {
        return;
    }
    const eng::NavMeshAgent* nav = agent.get();
    if (nav == nullptr) {
        state_ = State::Idle;
        play(idleState);
        return;
    }
    // Arrival is not judged on a pending path, since the missing-path test below could end the
    // flight before it starts.
    if (nav->pathPending()) {
        return;
    }
    // An agent may halt at its own stoppingDistance, so the larger value counts: with 0.5 and 2,
    // arrival is at 2, not at a point it never reaches.
    const float reach = std::max(arriveDistance, nav->stoppingDistance);
    if (!nav->hasPath() || nav->remainingDistance() <= reach) {
        state_ = State::Idle;
        play(idleState);
    }
}

void AnimalAI::play(std::string_view state) {
    if (eng::Animator* anim = animator.get()) {
        anim->play(state);
    }
}

const eng::Operations& AnimalAI::operations() const {
    static const eng::Operations table{
        eng::operation<&AnimalAI::flee>(),
    };
    return table;
}

} // namespace kits::animalai
