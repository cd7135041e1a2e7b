/*
 * Ties a native ad to the object's enabled state; hiding needs only the scene index, not the
 * panel.
 */
#include "game/ads/PelmoraNativeAd.h"

#include "engine/core/GameObject.h"
#include "game/ads/PelmoraAds.h"

void PelmoraNativeAd::onEnable() {
    if (PelmoraAds* ads = PelmoraAds::Instance()) {
        ads->ShowNativeAd(gameObject(), sceneIndex);
    }
}

void PelmoraNativeAd::onDisable() {
    if (PelmoraAds* ads = PelmoraAds::Instance()) {
        ads->HideNativeAd(sceneIndex);
    }
}
