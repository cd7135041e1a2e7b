#pragma once
// Moves its object between two poses: `up()` sends it toward `endpos`,
// `down()` back toward `startpos`. While `manage` is set it travels a step
// each frame, closing the factor 5 x frame time of the remaining distance.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class check : public eng::BehaviourOf<check> {
public:
    eng::Ref<eng::Transform> startpos;
    eng::Ref<eng::Transform> endpos;
    bool manage = false; // while true the object travels every frame

    void update() override;

    void up();
    void down();

    const eng::Operations& operations() const override;

private:
    void travel();

    bool toEnd = true; // which pose the object is travelling to
    bool faultReported = false;
};
