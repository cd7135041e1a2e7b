#include "content/SnowGameplayScene.h"

#include "content/SceneKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/flow/GameDialogs.h"
#include "game/flow/GameManager1.h"

namespace content {
namespace {

const eng::AudioClip ButtonClick{"ButtonClick"};
const eng::AudioClip LevelComplete{"LevelComplete"};
const eng::AudioClip LevelFail{"LevelFail"};

eng::GameObject& panel(eng::Scene& scene, eng::GameObject& canvas, std::string name,
                       bool active = false) {
    eng::GameObject& p = scene.createObject(std::move(name), &canvas);
    p.setActive(active);
    return p;
}

// A button that hides `owner` after its operation ran, as the prompt and Play
// buttons close themselves.
void hideOnClick(eng::GameObject& button, eng::GameObject& owner) {
    button.getComponent<eng::Button>()->addListener([target = eng::Ref<eng::GameObject>(owner)] {
        if (eng::GameObject* o = target.get()) {
            o->setActive(false);
        }
    });
}

struct Controller {
    GameManager1& manager;
    GameDialogs& dialogs;
};

Controller addLevelController(eng::Scene& scene) {
    eng::GameObject& holder = scene.createObject("LevelController");
    holder.addComponent<eng::AudioSource>();
    auto& manager = holder.addComponent<GameManager1>();
    auto& dialogs = holder.addComponent<GameDialogs>();
    manager.buttonSound = ButtonClick;
    dialogs.buttonSound = ButtonClick;
    dialogs.lvlComplete = LevelComplete;
    dialogs.lvlFail = LevelFail;
    return {manager, dialogs};
}

void addOutcomeButtons(eng::Scene& scene, eng::GameObject& dialog, GameManager1& manager) {
    addButton<&GameManager1::OnTapRestart>(scene, dialog, "RestartBtn", manager);
    addButton<&GameManager1::OnTapMain>(scene, dialog, "HomeBtn", manager);
}

void addDialogs(eng::Scene& scene, eng::GameObject& canvas, Controller c) {
    eng::GameObject& success = panel(scene, canvas, "successPanel");
    c.manager.ContinueBtn =
        &addButton<&GameManager1::OnTapNext>(scene, success, "ContinueBtn", c.manager);
    addOutcomeButtons(scene, success, c.manager);
    c.dialogs.successPanel = &success;

    eng::GameObject& failed = panel(scene, canvas, "failedPanel");
    addOutcomeButtons(scene, failed, c.manager);
    c.dialogs.failedPanel = &failed;

    eng::GameObject& paused = panel(scene, canvas, "pausedPanel");
    addButton<&GameManager1::OnTapResume>(scene, paused, "ResumeBtn", c.manager);
    addOutcomeButtons(scene, paused, c.manager);
    c.dialogs.pausedPanel = &paused;

    // The commercial break is also the panel the controller closes after an ad.
    eng::GameObject& commercial = panel(scene, canvas, "commercialpanel");
    addButton<&GameManager1::closeCAdds>(scene, commercial, "CloseBtn", c.manager);
    c.dialogs.commercialpanel = &commercial;
    c.manager.CAdd = &commercial;

    eng::GameObject& rate = panel(scene, canvas, "RatePanel");
    hideOnClick(addButton<&GameManager1::OnRated>(scene, rate, "RateBtn", c.manager), rate);
    hideOnClick(addButton<&GameManager1::OnLater>(scene, rate, "LaterBtn", c.manager), rate);
}

void addPlayControls(eng::Scene& scene, eng::GameObject& canvas, Controller c) {
    eng::GameObject& drivo = panel(scene, canvas, "DrivoCanvas", true);
    c.dialogs.DrivoCanvas = &drivo;
    c.manager.obj1 = &drivo;
    c.dialogs.GameControls = &panel(scene, canvas, "GameControls", true);
    c.dialogs.mobileControls = &panel(scene, canvas, "mobileControls", true);

    eng::GameObject& play =
        addButton<&GameManager1::StartGame>(scene, canvas, "PlayButton", c.manager);
    play.setActive(false);
    hideOnClick(play, play);
    c.manager.PlayButton = &play;

    eng::GameObject& pause =
        addButton<&GameManager1::OnTapPause>(scene, canvas, "PauseBtn", c.manager);
    pause.setActive(false);
    c.dialogs.PauseBtn = &pause;

    eng::GameObject& attempt = panel(scene, canvas, "AttemptImage", true);
    c.manager.AttemptImage = &attempt;
}

} // namespace

void buildSnowGameplayScene(eng::Scene& scene) {
    auto& music = *addMainCamera(scene).getComponent<eng::AudioSource>();
    music.clip = eng::AudioClip{"GameplayMusic"};
    music.loop = true;
    music.playOnAwake = true;
    Controller controller = addLevelController(scene);
    eng::GameObject& canvas = scene.createObject("Canvas");
    addPlayControls(scene, canvas, controller);
    addDialogs(scene, canvas, controller);
}

} // namespace content
