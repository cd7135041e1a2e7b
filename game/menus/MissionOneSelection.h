#pragma once
// The level list of the snow missions: a carousel of level cards, one shown at
// a time, of which the first "Tank1" are unlocked; choosing a card shows its
// vehicle line-up, and Play loads the gameplay scene behind a progress bar
// that takes at least 10 s.
//
// The card shown first is the one `GlobalScripts::tweenCheck` names (the one
// after the level just played); a position outside the cards shows card 0 and
// is written back as 0.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <vector>

class MissionOneSelection : public eng::BehaviourOf<MissionOneSelection> {
public:
    int levelOpen = 0;
    std::vector<eng::Ref<eng::GameObject>> levelsContent;
    std::vector<eng::Ref<eng::GameObject>> VehicleSets; // at least 3 line-ups
    eng::Ref<eng::GameObject> VehicleSelection;
    eng::Ref<eng::GameObject> LevelSelection;
    eng::Ref<eng::GameObject> loading;
    eng::Ref<eng::GameObject> back;
    eng::Ref<eng::GameObject> button_back;
    eng::Ref<eng::Slider> loadingslider;
    eng::Ref<eng::Text> loadingtext;
    eng::AudioClip buttonSound;

    void start() override;
    void update() override;

    void ClickLeft();
    void ClickRight();
    void levels(int n);
    // Plays the click and starts the loading bar.
    void Play();
    void OnBtnBack();
    void VehicleSelectionFun() {}

    const eng::Operations& operations() const override;

    // The card shown now.
    int shownCard() const { return index; }
    // The gameplay scene's load while the bar runs, else nullptr.
    const eng::AsyncOperation* sceneLoad() const { return sceneLoad_; }

private:
    int cardCount() const { return static_cast<int>(levelsContent.size()); }
    void openLevelCounter();
    void showFirstCard();
    void setCardShown(int card, bool shown);
    bool moveCarousel(int step);
    void showVehicleSet(int set);
    eng::Routine loadGameplay();

    int index = 0;
    [[maybe_unused]] bool loadcheck = false; // kept with the saved scene fields; nothing reads it
    const eng::AsyncOperation* sceneLoad_ = nullptr;
};
