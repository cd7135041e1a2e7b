/*
 * Requests both ads for the same scene index whenever it is enabled.
 */
#include "game/ads/SelectionSceneAds.h"

#include "game/ads/PelmoraAds.h"

void SelectionSceneAds::onEnable() {
    if (PelmoraAds* ads = PelmoraAds::Instance()) {
        ads->ShowInterstitial(sceneIndex);
        ads->ShowSmartBanner(sceneIndex);
    }
}
