#pragma once
// A plainer main menu, without analytics and store links: play and continue
// move on to the next scene of the build order, and exit swaps the menu's
// buttons for the exit confirmation. Each button plays the click first.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class MainMenu : public eng::BehaviourOf<MainMenu> {
public:
    // Kept across scenes; nothing reads them.
    static inline bool ads = false;
    static inline bool mainmenufirst = true;
    static inline bool adsalternative = true;

    eng::Ref<eng::GameObject> dialogexit;
    eng::Ref<eng::GameObject> play;
    eng::Ref<eng::GameObject> ContinueBtn;
    eng::Ref<eng::GameObject> feedback;
    eng::Ref<eng::GameObject> exitbt;
    eng::Ref<eng::GameObject> playerobj1;
    eng::AudioClip buttonSound;
    eng::Ref<eng::Text> gamename;

    void start() override;

    void Play();
    void Continue();
    void Exit();
    void ButtonNo();
    void ButtonYes();
    void FeedBack();
    void moreapps();
    // Plays nothing, not even the click.
    void mopubrewardedvideo() {}

    const eng::Operations& operations() const override;

private:
    void showMenuButtons(bool shown);

    bool Exitadd = false;
};
