#pragma once
// The mode list: the first "LevelOpen" entries are playable; missions opens the
// mission scroll, free battle loads the gameplay scene in its free-battle
// set-up 10 s after the loading overlay shows, and the weather buttons choose
// the gameplay scene's environment.
//
// Its start sets the time scale back to 1: the gameplay scene's Home button
// leaves it at 0, and the free battle's wait runs in scaled time.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

class MissionSelection : public eng::BehaviourOf<MissionSelection> {
public:
    // The scene name last requested through ChangeScene.
    static inline std::string levelLoaded;
    // Kept across scenes; nothing reads them.
    static inline int levelloadedNo = 0;
    static inline bool exitClass = false;
    static inline eng::Ref<eng::GameObject> exitClassObject;

    int levelOpen = 0;
    std::vector<eng::Ref<eng::GameObject>> levelsContent;
    eng::Ref<eng::GameObject> bg;
    eng::Ref<eng::GameObject> scroll;
    eng::Ref<eng::GameObject> btns;
    eng::Ref<eng::GameObject> missions;
    eng::Ref<eng::GameObject> freebattle;
    eng::Ref<eng::GameObject> loading;
    // The air battle's entry; hidden with the other entries while free
    // battle's loading overlay shows. Optional.
    eng::Ref<eng::GameObject> aircombat;
    eng::AudioClip buttonSound;

    void awake() override;
    void start() override;
    void update() override;

    // Every button plays the click first; OnLoading1 and NextScene are not
    // buttons (free battle and its timed call reach them) and play none.
    void Missions();
    void FreeBattle();
    void OnLoading1();
    void NextScene();
    void SelectWeather(int sneneNumber);
    void ChangeScene(std::string_view sceneName);
    void OnBtnBack();

    const eng::Operations& operations() const override;
};
