#pragma once
// The first scene's consent and splash screens. On the first run (no
// "ConsentAd" yet) it loads the splash and both consent pictures from this
// game's folder and shows the unticked consent panel once its picture has
// loaded; the tick and untick buttons swap the two panels, and OK records
// the consent and leaves for the main menu. On later runs it shows the
// splash and leaves for the main menu at once. Leaving shows the splash,
// asks for the banner of scene index 0 and loads build position 1 after 6 s.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>

class AdsConsentFirstController : public eng::BehaviourOf<AdsConsentFirstController> {
public:
    static inline int firstcount = 0; // kept across scenes; nothing reads it

    eng::Ref<eng::GameObject> consentad_untickpanel; // not yet agreed; first consent picture
    eng::Ref<eng::GameObject> consenttad_tickpanel;  // ticked; second consent picture
    eng::Ref<eng::GameObject> UserSplash;            // the splash picture
    // Played before a button acts, when set and this object has an audio source.
    eng::AudioClip buttonSound;

    void start() override;

    void On_tickbutton();
    void On_Untickbutton();
    void On_consentokbutton();
    void On_withdraw();
    void On_consentokMainbutton();

    const eng::Operations& operations() const override;

private:
    void startPictureLoad(const std::string& address, const eng::Ref<eng::GameObject>& panel,
                          bool showWhenNoConsent = false);
    eng::Routine mainMenuWait();
    void playClick();

    std::string imagePath1;
    std::string imagePath2;
};
