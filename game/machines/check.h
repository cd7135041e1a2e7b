#pragma once
// Moves its object between two poses. `up()` sets `manage`, and while
// `manage` is set the frame hook calls `up()` every frame: each call closes
// the factor 5 x frame time of the way left to `endpos`. `down()` puts the
// object back at `startpos`; with `manage` still set it travels up again from
// there.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class check : public eng::BehaviourOf<check> {
public:
    eng::Ref<eng::Transform> startpos;
    eng::Ref<eng::Transform> endpos;
    bool manage = false; // while true the frame hook calls up()

    void update() override;

    void up();
    void down();

    const eng::Operations& operations() const override;

private:
    // Whether both poses are set; the first time they are not, says so.
    bool posesAssigned();

    bool faultReported = false;
};
