#include "game/ads/BackToMainMenuAd.h"

#include "engine/core/Statics.h"
#include "game/ads/PelmoraAds.h"

namespace {
const bool registered = eng::Statics::registerReset([] { BackToMainMenuAd::isBack = false; });
} // namespace

// The screen counts as shown even when no facade could take the requests.
void BackToMainMenuAd::onEnable() {
    if (PelmoraAds* ads = PelmoraAds::Instance()) {
        if (isBack) {
            ads->ShowInterstitial(sceneIndex);
        }
        ads->ShowSmartBanner(sceneIndex);
    }
    isBack = true;
}
