#pragma once
// The level's intro: shows the intro objects for `delay` seconds of play,
// then hands over to the objective tracker and removes itself, so it runs
// once per scene.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

class LevelIntro : public eng::BehaviourOf<LevelIntro> {
public:
    eng::Ref<eng::GameObject> Cam;       // the gameplay camera
    eng::Ref<eng::GameObject> CamDummie; // optional: a placeholder whose rotation the camera takes
    bool DontRotate = false;             // true: snap the camera to the placeholder's rotation
    std::vector<eng::Ref<eng::GameObject>> ToEnable; // shown during the intro
    float delay = 0.0f;                              // intro length in scaled seconds

    void onEnable() override;
    void EndIt();

    const eng::Operations& operations() const override;

private:
    void snapCamera();
    void showIntroObjects(bool active);
};
