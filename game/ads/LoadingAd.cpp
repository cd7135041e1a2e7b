/*
 * Ties the banner for sceneIndex to this object being enabled, and skips the request when
 * Instance() gives null.
 */
#include "game/ads/LoadingAd.h"

#include "game/ads/PelmoraAds.h"

namespace {
void hideBanner() {
    if (PelmoraAds* ads = PelmoraAds::Instance()) {
        ads->HideBanner();
    }
}
} // namespace

void LoadingAd::onEnable() {
    if (PelmoraAds* ads = PelmoraAds::Instance()) {
        ads->ShowSmartBanner(sceneIndex);
    }
}

void LoadingAd::onDisable() {
    hideBanner();
}

void LoadingAd::onDestroy() {
    hideBanner();
}
