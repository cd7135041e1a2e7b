/*
 * Connects the button once at start and keeps the reference listenForAds returns.
 */
#include "game/menus/MoreGames.h"

#include "game/menus/AdsButton.h"

void MoreGames::start() {
    MoreAppsButton = listenForAds(*this, &PelmoraAds::MoreApps, "MoreApps");
}
