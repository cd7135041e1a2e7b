#pragma once
// The level list of one level group (ten level buttons, a saved counter of
// open levels, a back button, and a loading overlay that leads into the
// gameplay scene "GamePlay" after 10 s). The groups differ only in their row
// of data; MissionTwoSelection, MissionThreeSelection and MissionFourSelection
// each pick theirs.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/state/SavedKeys.h"

#include <string_view>
#include <vector>

struct LevelGroup {
    std::string_view savedKey; // the counter of open levels
    int mostOpen;              // the counter's upper clamp
    int firstLevelIndex;       // the level index of button 1
    std::string_view openLine; // logged at start, followed by the stored counter
};

namespace LevelGroups {
inline constexpr LevelGroup Second{SavedKeys::Tank2, 5, 10, "Open Truck2 Level: "};
inline constexpr LevelGroup Third{SavedKeys::Tank3, 10, 20, "Open Truck1 Level: "};
inline constexpr LevelGroup Fourth{SavedKeys::Tank4, 10, 30, "Open Truck1 Level: "};
} // namespace LevelGroups

class LevelGroupSelection : public eng::Behaviour {
public:
    static constexpr int ButtonCount = 10;

    eng::Ref<eng::GameObject> loading;
    eng::Ref<eng::GameObject> back;
    eng::Ref<eng::GameObject> backBtn;
    eng::AudioClip buttonSound;
    int levelOpen = 0;
    std::vector<eng::Ref<eng::GameObject>> levelsContent; // the ten level buttons

    void start() override;
    void update() override;

    void OnBtnLevel1() { chooseLevel(1); }
    void OnBtnLevel2() { chooseLevel(2); }
    void OnBtnLevel3() { chooseLevel(3); }
    void OnBtnLevel4() { chooseLevel(4); }
    void OnBtnLevel5() { chooseLevel(5); }
    void OnBtnLevel6() { chooseLevel(6); }
    void OnBtnLevel7() { chooseLevel(7); }
    void OnBtnLevel8() { chooseLevel(8); }
    void OnBtnLevel9() { chooseLevel(9); }
    void OnBtnLevel10() { chooseLevel(10); }
    void OnLoading();
    void NextScene();
    void OnBtnBack();

    const eng::Operations& operations() const override;

    const LevelGroup& group() const { return *group_; }

protected:
    explicit LevelGroupSelection(const LevelGroup& group) : group_(&group) {}

private:
    void openLevelCounter();
    void chooseLevel(int button);

    const LevelGroup* group_;
};
