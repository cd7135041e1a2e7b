#pragma once
// The game's one doorway to the ad-mediation SDK. Every banner,
// interstitial, rewarded video, native panel and icon ad is asked for here,
// with the scene index the SDK maps to a placement. Each request writes its
// debug line and runs guarded: a failure of the SDK becomes one error line
// and the caller goes on (the steps after the failing one are skipped).
//
// One facade sits on an object of each screen that shows ads; the first one
// registered wins while it lives, and a second one destroys its own object.
// Instance() finds the facade of the loaded scenes, or returns nullptr when
// there is none: callers skip their request then.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"

#include <string>

class PelmoraAds : public eng::BehaviourOf<PelmoraAds> {
public:
    static inline eng::InstanceRef<PelmoraAds> _instance;

    bool userConsent = false; // passed to the SDK's initialisation

    // The registered facade, or the first in the loaded scenes (registered
    // then); nullptr when there is none. A failing search is written as a
    // debug line and answered by a facade on a hidden host object.
    static PelmoraAds* Instance();

    void awake() override;
    void start() override;

    void initializeAds();
    void HideBanner();
    void ShowSmartBanner(int Scene_Index);
    void ShowInterstitial(int Scene_Index);
    void ShowNativeAd(eng::GameObject& nativePanel, int Scene_Index);
    void HideNativeAd(int Scene_Index);
    void ShowAdIcon(eng::GameObject& adIcon, int Scene_Index);
    void HideAdIcon(eng::GameObject& adIcon, int Scene_Index);
    void MoreAppsShowAdIcon(eng::GameObject& adIcon, int Scene_Index);
    void MoreAppsHideAdIcon(eng::GameObject& adIcon, int Scene_Index);
    void ShowRewardedVideo(int Scene_Index);
    void LoadRewardedVideo(int Scene_Index);
    // The SDK's answer, without a debug line; an SDK that fails answers no
    // (and the failure is an error line, as for every request).
    bool IsRewardedVideoAvailable(int Scene_Index);
    void RateUs();
    void MoreApps();
    void onRewardedVideoCompleted();

    const eng::Operations& operations() const override;

private:
    friend struct PelmoraAdsTestAccess;
    using Search = PelmoraAds* (*)();
    // The search Instance() runs when nothing live is registered: the first
    // facade on an active object of the loaded scenes. Tests swap in one that fails.
    static PelmoraAds* searchLoadedScenes();
    static inline Search search_ = &PelmoraAds::searchLoadedScenes;
    static const bool searchReset_; // resetStatics() puts the engine's search back
    // A facade on a new inactive object of the loaded scene (its hooks never
    // run); nullptr when no scene is loaded.
    static PelmoraAds* facadeOnHiddenHost();
};
