#pragma once
// The dialogs of a gameplay scene: success, failure, time-up and pause panels,
// the in-game controls, the jingles, the analytics reports of the outcome, the
// level counters advanced on success, and the terrain reset when a level ends.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"

#include <string_view>
#include <vector>

class GameDialogs : public eng::BehaviourOf<GameDialogs> {
public:
    static inline eng::InstanceRef<GameDialogs> instance;
    static inline bool rateUsFlag = false;
    static inline bool isGameOver = false;
    static inline bool ads = false;

    eng::Ref<eng::GameObject> successPanel;
    eng::Ref<eng::GameObject> failedPanel;
    eng::Ref<eng::GameObject> pausedPanel;
    eng::Ref<eng::GameObject> commercialpanel;
    eng::Ref<eng::GameObject> GameControls;     // may be unassigned
    eng::Ref<eng::GameObject> ExcavatorManager; // may be unassigned; carries the terrain deformer
    eng::Ref<eng::GameObject> PauseBtn;
    eng::Ref<eng::GameObject> mobileControls; // may be unassigned
    eng::AudioClip lvlComplete;
    eng::AudioClip lvlFail;
    eng::AudioClip buttonSound;
    eng::Ref<eng::GameObject> DrivoCanvas;
    eng::Ref<eng::GameObject> flybtn;
    eng::Ref<eng::GameObject> flycar;
    eng::Ref<eng::GameObject> robot;
    eng::Ref<eng::GameObject> MinimapCanvas;
    std::vector<eng::Ref<eng::GameObject>> DrivoCar;
    std::vector<eng::Ref<eng::GameObject>> effects;

    void awake() override;
    void start() override;

    void ClearUI();
    void ShowUI();
    void Dia_Success();
    void Dia_Failed();
    void Dia_TimesUp();
    void Dia_Paused();
    void Dia_Resume();
    void Dia_CommercialBreak();
    void Btn_Main();
    void Btn_Restart();
    void Btn_Next();
    void Btn_Resume();
    void resetLevel();
    void PlayGame() {}
    void HideBanner() {}
    void ShowAdd() {}

    const eng::Operations& operations() const override;

    // Reports "GamePlay_..." with the current level index as the level number.
    static void reportLevelEvent(std::string_view name);

private:
    void playSound(const eng::AudioClip& clip);
    void resetTerrain();
    void updateFailureCounter();

    [[maybe_unused]] bool adsCheck = false; // kept with the scene fields; nothing reads it
    bool diaCalled = false;
    bool levelStart = false;
};
