#pragma once
// The main menu: play and continue move on to the next scene of the build
// order, the store buttons open the game's page and the maker's page, and exit
// asks for confirmation before quitting. Each button reports itself to
// analytics first (continue excepted), then plays the click.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class MainMenu_CH09 : public eng::BehaviourOf<MainMenu_CH09> {
public:
    eng::Ref<eng::GameObject> dialogexit;
    eng::AudioClip buttonSound;

    void Play();
    void Continue();
    void FeedBack();
    void moreapps();
    void Exit();
    void ButtonYes();
    void ButtonNo();

    const eng::Operations& operations() const override;
};
