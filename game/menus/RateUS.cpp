/*
 * Connects the button to the ad facade once, at start.
 */
#include "game/menus/RateUS.h"

#include "game/menus/AdsButton.h"

void RateUS::start() {
    RateUSButton = listenForAds(*this, &PelmoraAds::RateUs, "RateUs");
}
