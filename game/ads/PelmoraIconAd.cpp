/*
 * Enabling shows the icon and starts a routine that alternately hides and shows it; disabling and
 * destruction hide it. Each request looks the facade up afresh.
 */
#include "game/ads/PelmoraIconAd.h"

#include "engine/core/GameObject.h"
#include "game/ads/PelmoraAds.h"

void PelmoraIconAd::onEnable() {
    showIcon();
    startRoutine(refresh());
}

void PelmoraIconAd::onDisable() {
    hideIcon();
    // Ends refresh(), so that a later onEnable() runs one cycle and not two.
    stopAllRoutines();
}

void PelmoraIconAd::onDestroy() {
    hideIcon();
}

// Cycles whether or not a facade is there: one may turn up later.
eng::Routine PelmoraIconAd::refresh() {
    for (;;) {
        co_await eng::WaitForSeconds{ShownFor};
        hideIcon();
        co_await eng::WaitForSeconds{HiddenFor};
        showIcon();
    }
}

void PelmoraIconAd::showIcon() {
    if (PelmoraAds* ads = PelmoraAds::Instance()) {
        ads->ShowAdIcon(gameObject(), sceneIndex);
    }
}

void PelmoraIconAd::hideIcon() {
    if (PelmoraAds* ads = PelmoraAds::Instance()) {
        ads->HideAdIcon(gameObject(), sceneIndex);
    }
}
