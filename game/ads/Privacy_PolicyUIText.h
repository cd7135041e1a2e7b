#pragma once
// Shows the privacy policy in every text of `privacyUI`. The first policy
// screen of the process reads and deciphers UserContent.txt of this game's
// folder into `result`; later screens show the kept text without reading
// the file again. In the consent scene (build position 0) the policy is
// loaded only while consent has not been given.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

class Privacy_PolicyUIText : public eng::BehaviourOf<Privacy_PolicyUIText> {
public:
    static inline std::string result; // the deciphered policy, kept for the process
    static inline bool check = false; // a load has been started in this process

    std::vector<eng::Ref<eng::Text>> privacyUI;

    void start() override;

    void loadtext_to_ui();
    void PrivacyEnd();
    void OnPrivacyClick() {}

    const eng::Operations& operations() const override;

private:
    void load();

    std::string filePath;
};
