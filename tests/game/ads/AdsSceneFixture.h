#pragma once
// Two small scenes, "Menu" and "Next", each made by the test's own builder,
// and a view of what the ad SDK was asked for: one text a request,
// "showBanner 3", "showIconAd 2 Canvas/Icon", "initialise consent".
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "game/ads/PelmoraAds.h"
#include "kits/ads_sdk/AdsSdk.h"
#include "tests/support/TestEngine.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ads_tests {

using kits::ads_sdk::AdRequest;
using kits::ads_sdk::AdsSdk;

// The facade of a screen, on its own object.
inline PelmoraAds& facade(eng::Scene& s, std::string name = "Ads", bool userConsent = false) {
    PelmoraAds& ads = s.createObject(std::move(name)).addComponent<PelmoraAds>();
    ads.userConsent = userConsent;
    return ads;
}

inline std::string describe(const AdRequest& r) {
    std::string text = r.operation;
    if (r.index >= 0) {
        text += " " + std::to_string(r.index);
    }
    if (!r.object.empty()) {
        text += " " + r.object;
    }
    if (r.operation == "initialise") {
        text += r.consent ? " consent" : " no consent";
    }
    return text;
}

class AdsTest : public testing_support::EngineTest {
protected:
    using Build = std::function<void(eng::Scene&)>;

    // Starts in "Menu" and lands it (its hooks have run, starts included).
    void open(
        Build menu, Build next = [](eng::Scene&) {}) {
        start(eng::SceneRegistry().add("Menu", std::move(menu)).add("Next", std::move(next)))
            .frame();
    }
    void loadNext() {
        engine().loadScene("Next");
        frames(1);
    }
    // Forgets what was asked and logged so far.
    void forget() {
        AdsSdk::clearRequests();
        eng::Debug::sink().clear();
    }

    static std::vector<std::string> requests() {
        std::vector<std::string> out;
        for (const AdRequest& r : AdsSdk::requests()) {
            out.push_back(describe(r));
        }
        return out;
    }
    std::vector<std::string> lines() const { return log().texts(eng::LogLevel::Info); }
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }
};

} // namespace ads_tests
