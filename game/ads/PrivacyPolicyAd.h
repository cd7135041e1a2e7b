#pragma once
// The privacy-policy screen shows no banner while it is open and brings the
// banner back when it closes. Its scene index must be set: 0 is reported.
#include "engine/core/Behaviour.h"

#include <string_view>

class PrivacyPolicyAd : public eng::BehaviourOf<PrivacyPolicyAd> {
public:
    static constexpr std::string_view MissingIndexError = "Add Scene Index in PrivacyPolicyAd";

    int sceneIndex = 0;

    void onEnable() override;
    void onDisable() override;
};
