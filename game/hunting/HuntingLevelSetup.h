#pragma once
// What one hunting level sets as it comes into play. It sits on its level's
// content root, so it wakes only when that level is the one played, before
// the hunter's controls and the spawners start: it hands the hunter the
// level's bullets (his `levelBullets`) and holds back the scene's spawners
// the level does without (their `pauseSpawning` set), because the level
// brings its creatures from spawners of its own.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/hunting/FPSInputControllerMobile.h"
#include "game/hunting/NPCSpawner.h"

#include <vector>

class HuntingLevelSetup : public eng::BehaviourOf<HuntingLevelSetup> {
public:
    eng::Ref<FPSInputControllerMobile> input;
    int bullets = 0; // 0 or more
    std::vector<eng::Ref<NPCSpawner>> heldBack;

    void awake() override;

private:
    void handBullets();
};
