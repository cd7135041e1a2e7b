#include "game/ads/PelmoraAds.h"

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "kits/ads_sdk/AdsSdk.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using kits::ads_sdk::AdsSdk;

constexpr std::string_view StartLine = "initialized Ravelin";
constexpr std::string_view HideBannerLine = "HideBanner";
constexpr std::string_view ShowSmartBannerLine = "ShowSmartBanner";
constexpr std::string_view ShowInterstitialLine = "ShowInterstitial";
constexpr std::string_view ShowNativeAdLine = "ShowNativeAd";
constexpr std::string_view HideNativeAdLine = "HideNativeAd";
constexpr std::string_view ShowAdIconLine = "ShowAdIcon";
constexpr std::string_view HideAdIconLine = "HideAdIcon";
constexpr std::string_view MoreAppsShowAdIconLine = "MoreAppsShowAdIcon";
constexpr std::string_view MoreAppsHideAdIconLine = "MoreAppsHideAdIcon";
// Loading a rewarded video writes the same line as showing one.
constexpr std::string_view RewardedVideoLine = "ShowRewardedVideo";
constexpr std::string_view RateUsLine = "RateUs";
constexpr std::string_view MoreAppsLine = "MoreApps";

constexpr std::string_view HiddenHostName = "PelmoraAds (hidden host)";

void reportFailure(const PelmoraAds& ads, std::string_view request,
                   std::string_view message) noexcept {
    try {
        eng::Debug::logError(ads.location() + ": " + std::string(request) +
                             " failed: " + std::string(message));
    } catch (...) {
        // The log itself failed while reporting a failure: nothing is left to tell.
    }
}

// Runs one request's steps; a failure ends them and becomes one error line,
// and the caller goes on as if the request had been made.
template <class Steps>
void guarded(const PelmoraAds& ads, std::string_view request, Steps&& steps) noexcept {
    try {
        steps();
    } catch (const std::exception& e) {
        reportFailure(ads, request, e.what());
    } catch (...) {
        reportFailure(ads, request, "unknown failure");
    }
}

// An address the SDK is not configured with opens nothing.
void openPage(const std::string& address, std::string_view page) {
    if (address.empty()) {
        throw std::runtime_error("the SDK has no " + std::string(page) +
                                 " page address; nothing opened");
    }
    eng::Application::openURL(address);
}

} // namespace

const bool PelmoraAds::searchReset_ =
    eng::Statics::registerReset([] { PelmoraAds::search_ = &PelmoraAds::searchLoadedScenes; });

PelmoraAds* PelmoraAds::searchLoadedScenes() {
    return eng::findObjectOfType<PelmoraAds>();
}

PelmoraAds* PelmoraAds::facadeOnHiddenHost() {
    eng::Runtime* runtime = eng::Runtime::current();
    eng::Scene* scene = runtime != nullptr ? runtime->activeScene() : nullptr;
    if (scene == nullptr) {
        return nullptr;
    }
    // Inactive before the facade arrives, so none of its hooks ever runs; it
    // goes with the scene, and the next scene's facade is found again.
    eng::GameObject& host = scene->createObject(std::string(HiddenHostName));
    host.setActive(false);
    return &host.addComponent<PelmoraAds>();
}

PelmoraAds* PelmoraAds::Instance() {
    if (PelmoraAds* registered = _instance.get()) {
        return registered;
    }
    try {
        try {
            _instance = search_();
        } catch (const std::exception& e) {
            eng::Debug::log("PelmoraAds: the search for the ad facade failed: " +
                            std::string(e.what()));
            _instance = facadeOnHiddenHost();
        }
    } catch (...) {
        // Neither a search nor a hidden facade: callers skip their request.
        _instance = nullptr;
    }
    return _instance.get();
}

void PelmoraAds::awake() {
    PelmoraAds* registered = _instance.get();
    if (registered == nullptr) {
        _instance = this;
    } else if (registered != this) {
        eng::destroy(gameObject());
    }
}

void PelmoraAds::start() {
    // A second facade has destroyed its object in awake; the engine may still
    // start it within that frame, and it must not initialise the SDK again.
    if (gameObject().destroyPending()) {
        return;
    }
    eng::Debug::log(StartLine);
    initializeAds();
}

void PelmoraAds::initializeAds() {
    guarded(*this, "initializeAds", [&] {
        AdsSdk::initialise(userConsent);
        HideBanner();
    });
}

void PelmoraAds::HideBanner() {
    guarded(*this, "HideBanner", [] {
        eng::Debug::log(HideBannerLine);
        AdsSdk::hideBanner();
    });
}

void PelmoraAds::ShowSmartBanner(int Scene_Index) {
    guarded(*this, "ShowSmartBanner", [&] {
        AdsSdk::hideBanner();
        eng::Debug::log(ShowSmartBannerLine);
        AdsSdk::showBanner(Scene_Index);
    });
}

void PelmoraAds::ShowInterstitial(int Scene_Index) {
    guarded(*this, "ShowInterstitial", [&] {
        eng::Debug::log(ShowInterstitialLine);
        AdsSdk::showInterstitial(Scene_Index);
    });
}

void PelmoraAds::ShowNativeAd(eng::GameObject& nativePanel, int Scene_Index) {
    guarded(*this, "ShowNativeAd", [&] {
        eng::Debug::log(ShowNativeAdLine);
        AdsSdk::showNativeAd(nativePanel, Scene_Index);
    });
}

void PelmoraAds::HideNativeAd(int Scene_Index) {
    guarded(*this, "HideNativeAd", [&] {
        eng::Debug::log(HideNativeAdLine);
        AdsSdk::hideNative(Scene_Index);
    });
}

void PelmoraAds::ShowAdIcon(eng::GameObject& adIcon, int Scene_Index) {
    guarded(*this, "ShowAdIcon", [&] {
        eng::Debug::log(ShowAdIconLine);
        AdsSdk::showIconAd(adIcon, Scene_Index);
    });
}

void PelmoraAds::HideAdIcon(eng::GameObject& adIcon, int Scene_Index) {
    guarded(*this, "HideAdIcon", [&] {
        eng::Debug::log(HideAdIconLine);
        AdsSdk::destroyIconAd(adIcon, Scene_Index);
    });
}

void PelmoraAds::MoreAppsShowAdIcon(eng::GameObject& adIcon, int Scene_Index) {
    guarded(*this, "MoreAppsShowAdIcon", [&] {
        eng::Debug::log(MoreAppsShowAdIconLine);
        AdsSdk::showIconAd(adIcon, Scene_Index);
    });
}

void PelmoraAds::MoreAppsHideAdIcon(eng::GameObject& adIcon, int Scene_Index) {
    guarded(*this, "MoreAppsHideAdIcon", [&] {
        eng::Debug::log(MoreAppsHideAdIconLine);
        AdsSdk::destroyIconAd(adIcon, Scene_Index);
    });
}

void PelmoraAds::ShowRewardedVideo(int Scene_Index) {
    guarded(*this, "ShowRewardedVideo", [&] {
        eng::Debug::log(RewardedVideoLine);
        AdsSdk::showRewardedVideo(Scene_Index);
    });
}

void PelmoraAds::LoadRewardedVideo(int Scene_Index) {
    guarded(*this, "LoadRewardedVideo", [&] {
        eng::Debug::log(RewardedVideoLine);
        AdsSdk::loadRewarded(Scene_Index);
    });
}

// No debug line; an SDK that cannot answer counts as no video ready.
bool PelmoraAds::IsRewardedVideoAvailable(int Scene_Index) {
    bool available = false;
    guarded(*this, "IsRewardedVideoAvailable",
            [&] { available = AdsSdk::isRewardedVideoAvailable(Scene_Index); });
    return available;
}

void PelmoraAds::RateUs() {
    guarded(*this, "RateUs", [] {
        openPage(AdsSdk::rateUsAddress(), "rate-us");
        eng::Debug::log(RateUsLine);
    });
}

void PelmoraAds::MoreApps() {
    guarded(*this, "MoreApps", [] {
        eng::Debug::log(MoreAppsLine);
        openPage(AdsSdk::moreAppsAddress(), "more-apps");
    });
}

void PelmoraAds::onRewardedVideoCompleted() {}

// The requests that take a panel or icon object are called from code only.
const eng::Operations& PelmoraAds::operations() const {
    using Self = PelmoraAds;
    static const eng::Operations table{
        eng::operation<&Self::initializeAds>(),
        eng::operation<&Self::HideBanner>(),
        eng::operation<&Self::ShowSmartBanner>(),
        eng::operation<&Self::ShowInterstitial>(),
        eng::operation<&Self::HideNativeAd>(),
        eng::operation<&Self::ShowRewardedVideo>(),
        eng::operation<&Self::LoadRewardedVideo>(),
        eng::operation<&Self::RateUs>(),
        eng::operation<&Self::MoreApps>(),
        eng::operation<&Self::onRewardedVideoCompleted>(),
    };
    return table;
}
