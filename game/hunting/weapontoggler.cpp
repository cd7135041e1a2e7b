/*
 * Both arrows move the index one step without checking it and leave changer to bring it back into
 * range, log it and show the matching icon.
 */
#include "game/hunting/weapontoggler.h"

#include "engine/log/Log.h"
#include "game/hunting/IconCarousel.h"

#include <string>

void weapontoggler::start() {
    icon_carousel::checkIcons(icons, IconCount, *this);
    icon_carousel::showOnly(icons, 0, *this);
}

void weapontoggler::arrowforward() {
    ++i;
    changer();
}

void weapontoggler::arrowbackward() {
    --i;
    changer();
}

void weapontoggler::changer() {
    // Stored back, so the next step starts in range: forward from 2 gives 3, which wraps to 0.
    i = icon_carousel::wrapped(i, IconCount - 1);
    eng::Debug::log(std::string(IndexLog) + std::to_string(i));
    icon_carousel::showOnly(icons, i, *this);
}

const eng::Operations& weapontoggler::operations() const {
    static const eng::Operations table{
        eng::operation<&weapontoggler::arrowforward>(),
        eng::operation<&weapontoggler::arrowbackward>(),
        eng::operation<&weapontoggler::changer>(),
    };
    return table;
}
