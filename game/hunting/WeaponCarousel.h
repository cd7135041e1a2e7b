#pragma once
// A carousel of weapon icons: one shown at a time, stepped by the forward and
// backward arrow buttons, wrapping round at either end. It shows the first
// icon as it starts, whatever `i` was configured to; the first arrow press
// steps from `i` as configured. `Self` is the scene's component, `Icons` the
// length of its row.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "game/hunting/IconCarousel.h"

#include <string>
#include <string_view>
#include <vector>

template <class Self, int Icons> class WeaponCarousel : public eng::BehaviourOf<Self> {
public:
    static constexpr int IconCount = Icons;
    static constexpr std::string_view IndexLog = "i = ";

    std::vector<eng::Ref<eng::GameObject>> icons;
    int i = 0; // the icon shown

    void start() override {
        icon_carousel::checkIcons(icons, IconCount, *this);
        icon_carousel::showOnly(icons, 0, *this);
    }

    void arrowforward() {
        ++i;
        changer();
    }

    void arrowbackward() {
        --i;
        changer();
    }

    void changer() {
        i = icon_carousel::wrapped(i, IconCount - 1);
        eng::Debug::log(std::string(IndexLog) + std::to_string(i));
        icon_carousel::showOnly(icons, i, *this);
    }

    const eng::Operations& operations() const override {
        static const eng::Operations table{
            eng::operation<&WeaponCarousel::arrowforward>(),
            eng::operation<&WeaponCarousel::arrowbackward>(),
            eng::operation<&WeaponCarousel::changer>(),
        };
        return table;
    }
};
