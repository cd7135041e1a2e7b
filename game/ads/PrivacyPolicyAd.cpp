/*
 * Brackets the time this component is enabled with a banner hide and a banner request, doing
 * neither without a PelmoraAds instance.
 */
#include "game/ads/PrivacyPolicyAd.h"

#include "engine/log/Log.h"
#include "game/ads/PelmoraAds.h"

void PrivacyPolicyAd::onEnable() {
    if (sceneIndex == 0) {
        eng::Debug::logError(MissingIndexError);
    }
    if (PelmoraAds* ads = PelmoraAds::Instance()) {
        ads->HideBanner();
    }
}

void PrivacyPolicyAd::onDisable() {
    if (PelmoraAds* ads = PelmoraAds::Instance()) {
        ads->ShowSmartBanner(sceneIndex);
    }
}
