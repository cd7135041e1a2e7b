#pragma once
// Sits on a crawler track of the excavator and scrolls the track texture
// with the speed of the driven vehicle, so the track looks as if it runs.
// Every physics step, while the excavator could be driven when the level
// started and a player vehicle is active at speed 1 or more, the unrounded
// offset `temp` moves by -direction x 0.1 x speed x the step's time, and the
// offset of "_MainTex" on this object's renderer's own material is set to
// (0, `roundtemp`): `temp` quantised to steps of 0.05 (halfway values go to
// the even step). Below speed 1 it keeps its offset.
//
// The offset is summed step by step rather than taken as speed x time since
// start: that product jumps whenever the speed changes (slowing down while
// driving forward would throw the track backwards); at a constant speed from
// the start the two agree.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

class ExcavatorChainRotation : public eng::BehaviourOf<ExcavatorChainRotation> {
public:
    eng::Ref<eng::GameObject> Excavator; // its vehicle controller is read at start
    bool controable = false;             // the excavator's can-control state at start
    int speed = 0;                       // the player vehicle's speed, truncated toward 0
    int direction = 0;                   // 1 forward, -1 reversing
    float mult = 0.0f;                   // rounding scale, 10
    float temp = 0.0f;                   // the offset before quantising
    float roundtemp = 0.0f;              // the offset applied

    // The offset applied for an unrounded one: n / 10 x 0.5, where n is
    // temp x 10 rounded to the nearest integer, halfway to the even one.
    static float quantised(float temp);

    void start() override;
    void fixedUpdate() override;

private:
    eng::Ref<eng::MeshRenderer> renderer_;
};
