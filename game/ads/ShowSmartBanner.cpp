/*
 * Requests the banner for `sceneIndex` whenever the component is enabled.
 */
#include "game/ads/ShowSmartBanner.h"

#include "game/ads/PelmoraAds.h"

void ShowSmartBanner::onEnable() {
    if (PelmoraAds* ads = PelmoraAds::Instance()) {
        ads->ShowSmartBanner(sceneIndex);
    }
}
