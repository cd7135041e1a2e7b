/*
 * Each arrow changes the index by one, possibly out of range, and changer then wraps it, logs it
 * and switches the visible icon.
 */
#include "game/hunting/weapontoggler1.h"

#include "engine/log/Log.h"
#include "game/hunting/IconCarousel.h"

#include <string>

void weapontoggler1::start() {
    icon_carousel::checkIcons(icons, IconCount, *this);
    icon_carousel::showOnly(icons, 0, *this);
}

void weapontoggler1::arrowforward() {
    ++i;
    changer();
}

void weapontoggler1::arrowbackward() {
    --i;
    changer();
}

void weapontoggler1::changer() {
    // The wrapped value replaces i before it is used: backward from 0 gives -1, which becomes 2.
    i = icon_carousel::wrapped(i, IconCount - 1);
    eng::Debug::log(std::string(IndexLog) + std::to_string(i));
    icon_carousel::showOnly(icons, i, *this);
}

const eng::Operations& weapontoggler1::operations() const {
    static const eng::Operations table{
        eng::operation<&weapontoggler1::arrowforward>(),
        eng::operation<&weapontoggler1::arrowbackward>(),
        eng::operation<&weapontoggler1::changer>(),
    };
    return table;
}
