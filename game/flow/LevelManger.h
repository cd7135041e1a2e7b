#pragma once
// The chosen level's content and mission statement: activates the content root
// of the current level and writes its statement line.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

#include <array>
#include <string_view>
#include <vector>

class LevelManger : public eng::BehaviourOf<LevelManger> {
public:
    static inline eng::InstanceRef<LevelManger> Inatance;

    // The mission statement of each level index, 0 to 14.
    static const std::array<std::string_view, 15> Statements;

    std::vector<eng::Ref<eng::GameObject>> ActiveLevels; // one content root per level index
    eng::Ref<eng::Text> textStatment;
    eng::AudioClip clip;
    int remainder = 0;
    int totalenemies = 0; // the tracker's Enemies on the first frame
    eng::Ref<eng::Text> textScore;
    eng::Ref<eng::Text> texttarget;
    eng::Ref<eng::GameObject> camera;
    eng::Ref<eng::GameObject> mainCamera;
    eng::Ref<eng::GameObject> minimap;
    eng::Ref<eng::GameObject> PlayerModel;
    eng::Ref<eng::Transform> playerPosition;
    eng::Ref<eng::GameObject> cam;
    eng::Ref<eng::GameObject> game;

    void awake() override;
    void start() override;
    void update() override;

    // The statement of the stunt levels: one text per five level indices.
    void showStatment(int currentLevel);
    void playSound();
    void resetPosition() {}

    const eng::Operations& operations() const override;

private:
    void activateLevelContent();
    void writeStatement();
    void sampleEnemies();

    bool totalcheck = true;
    bool change = false;
    bool contentReported = false; // a bad content entry is reported once
};
