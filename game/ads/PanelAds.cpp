/*
 * Swaps banners as a panel opens and closes; the earlier banner is not remembered, so
 * SmartBannerIndex must name it.
 */
#include "game/ads/PanelAds.h"

#include "game/ads/PelmoraAds.h"

void PanelAds::onEnable() {
    if (PelmoraAds* ads = PelmoraAds::Instance()) {
        ads->ShowSmartBanner(PanelAdsIndex);
        ads->ShowInterstitial(PanelAdsIndex);
    }
}

void PanelAds::onDisable() {
    if (PelmoraAds* ads = PelmoraAds::Instance()) {
        ads->ShowSmartBanner(SmartBannerIndex);
    }
}
