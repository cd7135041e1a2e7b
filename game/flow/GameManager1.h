#pragma once
// The course of a level: frozen until the player presses Play, then the entry
// point for its outcome (success or failure, now or after a delay), for the
// pause, resume, restart, home and next buttons, and for the rate prompt.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"
#include "engine/ui/Text.h"
#include "game/state/LevelParts.h"

class GameManager1 : public eng::BehaviourOf<GameManager1>, public LevelOutcome {
public:
    static inline eng::InstanceRef<GameManager1> instance;

    eng::Ref<eng::GameObject> PlayButton;
    eng::Ref<eng::GameObject> AttemptImage;
    eng::Ref<eng::GameObject> CAdd;
    eng::Ref<eng::GameObject> obj1;
    eng::Ref<eng::GameObject> ContinueBtn;
    eng::AudioClip buttonSound;
    eng::Ref<eng::GameObject> maincamera;
    eng::Ref<eng::GameObject> tourCamera;
    eng::Ref<eng::GameObject> skipButton;
    eng::Ref<eng::GameObject> water;
    eng::Ref<eng::GameObject> obj2;
    eng::Ref<eng::GameObject> startpanal;
    eng::Ref<eng::Text> attempText;
    float TimeDelay = 0.0f;
    eng::Ref<eng::Behaviour> referenceObject; // the terrain deformer

    void awake() override;
    void start() override;
    void onApplicationQuit() override;

    void StartGame() override;
    void StratGameAfterIntro();
    void HideAttempts();
    void closeCAdds();
    void ShowAltAdds();
    void ShowAltAddsAfter();
    void OnSuccessRate() {}
    void OnRated();
    void OnLater();
    void OnSuccess();
    void OnSuccessAfter();
    void OnSuccessAfter(bool NoNext);
    void OnFail();
    void OnFailAfter(float time) override;
    void OnTapPause();
    void OnTapResume();
    void OnTapRestart();
    void OnTapMain();
    void OnTapNext();
    void firsttime() {}

    const eng::Operations& operations() const override;

    bool gamePlayed() const { return GamePlayed; }

private:
    void StartTheGamePlay();
    eng::Routine levelStart();
    void playSound(const eng::AudioClip& clip);

    bool GamePlayed = false;
    int addcall = 0;
    bool restart = false;
    [[maybe_unused]] float time = 0.0f; // kept with the scene fields; nothing reads it
};
