#pragma once
// A small gameplay scene for the level-flow behaviours: the level controller
// (GameManager1 and GameDialogs with the panels and buttons they drive, wired
// as the gameplay scene wires them) and whatever the test builds beside it.
#include "content/SnowMissions.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/flow/GameDialogs.h"
#include "game/flow/GameManager1.h"
#include "game/state/GlobalScripts.h"
#include "tests/support/TestEngine.h"

#include <functional>
#include <string>
#include <utility>

namespace testing_support {

class LevelSceneTest : public EngineTest {
protected:
    // Builds the test's own objects; `canvas` is the scene's UI root.
    using Build = std::function<void(eng::Scene& scene, eng::GameObject& canvas)>;

    // Loads "Snow_GP" with `level` chosen and lands its first frame. Without
    // the controller the scene holds only what `build` makes. As the game's
    // own build does, it reads the snow levels' kinds from the data first.
    void startScene(int level, Build build, bool withController = true) {
        GlobalScripts::CurrLevelIndex = level;
        start(eng::SceneRegistry().add("Snow_GP", [build, withController](eng::Scene& scene) {
            content::loadSnowMissions();
            eng::GameObject& canvas = scene.createObject("Canvas");
            if (withController) {
                addLevelController(scene, canvas);
            }
            build(scene, canvas);
        }));
        engine().frame();
    }
    // Loads the level, waits for it to freeze and presses Play.
    void startPlaying(int level, Build build) {
        startScene(level, std::move(build));
        seconds(0.5);
        click("Canvas/PlayButton");
    }

    GameManager1& manager() { return *GameManager1::instance; }
    bool successPending() { return manager().isInvoking<&GameManager1::OnSuccess>(); }
    bool failurePending() { return manager().isInvoking<&GameManager1::OnFail>(); }
    bool logged(eng::LogLevel level, const std::string& part) const {
        for (const std::string& text : log().texts(level)) {
            if (text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::size_t errorCount() const { return log().texts(eng::LogLevel::Error).size(); }

    static eng::GameObject& panel(eng::Scene& scene, eng::GameObject& parent, std::string name,
                                  bool shown = false) {
        eng::GameObject& p = scene.createObject(std::move(name), &parent);
        p.setActive(shown);
        return p;
    }
    template <auto Operation>
    static eng::GameObject& button(eng::Scene& scene, eng::GameObject& parent, std::string name,
                                   eng::Behaviour& target, std::vector<eng::Value> args = {}) {
        eng::GameObject& b = scene.createObject(std::move(name), &parent);
        b.addComponent<eng::Button>().bind<Operation>(target, std::move(args));
        return b;
    }

private:
    static void addLevelController(eng::Scene& scene, eng::GameObject& canvas) {
        eng::GameObject& holder = scene.createObject("LevelController");
        holder.addComponent<eng::AudioSource>();
        auto& manager = holder.addComponent<GameManager1>();
        auto& dialogs = holder.addComponent<GameDialogs>();

        dialogs.DrivoCanvas = &panel(scene, canvas, "DrivoCanvas", true);
        manager.obj1 = dialogs.DrivoCanvas;
        eng::GameObject& play =
            button<&GameManager1::StartGame>(scene, canvas, "PlayButton", manager);
        play.setActive(false);
        play.getComponent<eng::Button>()->addListener(
            [target = eng::Ref<eng::GameObject>(play)] { target->setActive(false); });
        manager.PlayButton = &play;
        dialogs.PauseBtn = &button<&GameManager1::OnTapPause>(scene, canvas, "PauseBtn", manager);
        dialogs.PauseBtn->setActive(false);

        eng::GameObject& success = panel(scene, canvas, "successPanel");
        manager.ContinueBtn =
            &button<&GameManager1::OnTapNext>(scene, success, "ContinueBtn", manager);
        dialogs.successPanel = &success;
        dialogs.failedPanel = &panel(scene, canvas, "failedPanel");
        dialogs.pausedPanel = &panel(scene, canvas, "pausedPanel");
        dialogs.commercialpanel = &panel(scene, canvas, "commercialpanel");
        manager.CAdd = dialogs.commercialpanel;
    }
};

} // namespace testing_support
