#pragma once
// Holds a close button back: it becomes usable 5 s (scaled) after this
// behaviour starts, so a screen is seen before it can be dismissed.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

class Intrectable : public eng::BehaviourOf<Intrectable> {
public:
    static constexpr float Delay = 5.0f;

    eng::Ref<eng::Button> closeBtn;

    void start() override;
    void Interactable();

    const eng::Operations& operations() const override;
};
