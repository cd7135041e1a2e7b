#pragma once
// An animal's mind on a navigation agent: it grazes where it stands until
// told to flee, then runs `fleeDistance` units straight away from its current
// target's position and stands again once there. Its animator (optional)
// plays "Run" as it flees and "Idle" as it stops.
//
// Fleeing without a current target is logged as a warning naming the animal,
// and it stays. Standing exactly on the target's point, it runs straight ahead.
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMeshAgent.h"

#include <string_view>

namespace eng {
class Transform;
}

namespace kits::animalai {

class AnimalAI : public eng::BehaviourOf<AnimalAI> {
public:
    enum class State { Idle, Fleeing };

    static constexpr std::string_view runState = "Run";
    static constexpr std::string_view idleState = "Idle";

    eng::Ref<eng::NavMeshAgent> agent; // taken from its object when not set
    eng::Ref<eng::Animator> animator;  // taken from its object or children when not set
    float fleeDistance = 30.0f;
    float runSpeed = 9.0f;
    float arriveDistance = 0.5f;

    void setCurrentTarget(eng::Transform* target);
    eng::Transform* currentTarget() const;
    // Runs away from the current target's position.
    void flee();

    State state() const { return state_; }
    // Where the last flee was headed.
    eng::Vec3 fleePoint() const { return fleePoint_; }

    void awake() override;
    void update() override;

    const eng::Operations& operations() const override;

private:
    void play(std::string_view state);

    eng::Ref<eng::Transform> currentTarget_;
    State state_ = State::Idle;
    eng::Vec3 fleePoint_{0.0f};
};

} // namespace kits::animalai
