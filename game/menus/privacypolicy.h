#pragma once
// The privacy-policy panel: its button shows the policy text with its close
// button and hides itself; the close button puts it back.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class privacypolicy : public eng::BehaviourOf<privacypolicy> {
public:
    eng::Ref<eng::GameObject> scrollview;    // the policy text view
    eng::Ref<eng::GameObject> crossbt;       // its close button
    eng::Ref<eng::GameObject> privacyButton; // the button that opens it

    void OnPrivacyButtonClicked();
    void OnExitButtonClicked();

    const eng::Operations& operations() const override;

private:
    void showPolicy(bool shown);
};
