#pragma once
// The excavator's button controls. Each of the eight button operations plays
// one state of the excavator model's animator; the two bucket operations
// also move the bucket and truck flags of GlobalScripts. Emptying the bucket
// grows the load shown in the truck bed one step (the terrain deformer's
// `MudOBJ` and `numberofbuckets`) until the truck is full; at the loading
// levels 2 and 6 a full truck wins the mission 3 s later.
//
// The truck load, the bucket snow, the notices and the particles belong to
// the scene's RaiseLowerTerrain, reached through its `instance`.
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>

class RaiseLowerTerrain;

class ExcavatorController : public eng::BehaviourOf<ExcavatorController> {
public:
    eng::Ref<eng::Animator> ExcavatorAnimator;

    // The on-screen buttons.
    void BoomUp();
    void BoomDown();
    void ArmUp();
    void ArmDown();
    void MoveLeft();
    void MoveRight();
    void BucketFill();
    void BucketEmpty();
    // Timed calls: the load goes into the truck 1 s after BucketEmpty, the
    // particles stop 2 s after that, and a full truck wins 3 s after it filled.
    void Empty();
    void Off();
    void Win();

    const eng::Operations& operations() const override;

private:
    void play(std::string_view state);
    void growTruckLoad(RaiseLowerTerrain& deformer);
    void fillTruck(RaiseLowerTerrain& deformer);
    void notice(RaiseLowerTerrain& deformer, int entry);
    RaiseLowerTerrain* deformer(std::string_view operation) const;
    std::string where() const;
};
