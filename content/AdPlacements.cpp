/*
 * Reads screen indices, a folder name and store addresses from ads.json and puts them on ad
 * behaviours in a scene. Placements go through adSceneIndex, which turns a screen's name into its
 * number, so callers name screens and the numbers stay in the data file.
 */
#include "content/AdPlacements.h"

#include "content/DataFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/ads/BackToMainMenuAd.h"
#include "game/ads/LoadingAd.h"
#include "game/ads/PanelAds.h"
#include "game/ads/PelmoraAds.h"
#include "game/ads/PelmoraIconAd.h"
#include "game/ads/PelmoraNativeAd.h"
#include "game/ads/PrivacyPolicyAd.h"
#include "game/ads/SelectionSceneAds.h"
#include "game/ads/ShowSmartBanner.h"
#include "kits/ads_sdk/AdsSdk.h"

namespace content {
namespace {

constexpr int mostIndices = 1000;

DataField adsData() {
    return DataFile::load("ads.json").root();
}

} // namespace

int adSceneIndex(std::string_view screen) {
    return adsData()["sceneIndex"][screen].wholeNumber(0, mostIndices);
}

std::string adsGameFolder() {
    return adsData()["gameFolder"].text();
}

void configureAds() {
    const DataField data = adsData();
    kits::ads_sdk::AdsSdk::configure(
        {data["rateUsAddress"].text(), data["moreAppsAddress"].text(), {}});
}

void addAdsFacade(eng::Scene& scene) {
    scene.createObject("Ads").addComponent<PelmoraAds>();
}

// The body lives here, not in the header, so other source files can link only to the types
// instantiated below. A placement of a further type needs its own line there.
template <class T> T& addPlacement(eng::GameObject& holder, std::string_view screen) {
    T& placement = holder.addComponent<T>();
    placement.sceneIndex = adSceneIndex(screen);
    return placement;
}

template BackToMainMenuAd& addPlacement<BackToMainMenuAd>(eng::GameObject&, std::string_view);
template LoadingAd& addPlacement<LoadingAd>(eng::GameObject&, std::string_view);
template SelectionSceneAds& addPlacement<SelectionSceneAds>(eng::GameObject&, std::string_view);
template ShowSmartBanner& addPlacement<ShowSmartBanner>(eng::GameObject&, std::string_view);
template PrivacyPolicyAd& addPlacement<PrivacyPolicyAd>(eng::GameObject&, std::string_view);
template PelmoraIconAd& addPlacement<PelmoraIconAd>(eng::GameObject&, std::string_view);
template PelmoraNativeAd& addPlacement<PelmoraNativeAd>(eng::GameObject&, std::string_view);

// PanelAds holds two indices and no sceneIndex is set on it, so it bypasses addPlacement. Both
// names are looked up in the same sceneIndex table.
void addPanelAds(eng::GameObject& panel, std::string_view screen, std::string_view underneath) {
    auto& ads = panel.addComponent<PanelAds>();
    ads.PanelAdsIndex = adSceneIndex(screen);
    ads.SmartBannerIndex = adSceneIndex(underneath);
}

} // namespace content
