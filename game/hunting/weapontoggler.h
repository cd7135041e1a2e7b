#pragma once
// A carousel of three weapon icons: one shown at a time, stepped by the forward and
// backward arrow buttons, wrapping round at either end. It shows the first
// icon as it starts, whatever `i` was configured to; the first arrow press
// steps from `i` as configured.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string_view>
#include <vector>

class weapontoggler : public eng::BehaviourOf<weapontoggler> {
public:
    static constexpr int IconCount = 3;
    static constexpr std::string_view IndexLog = "i = ";

    std::vector<eng::Ref<eng::GameObject>> icons;
    int i = 0; // the icon shown

    void start() override;

    void arrowforward();
    void arrowbackward();
    void changer();

    const eng::Operations& operations() const override;
};
