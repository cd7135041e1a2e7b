/*
 * Gives air battle tests a running level and short ways to reach its parts. startPlaying()
 * registers the scenes, starts the engine and gets past the Play button; after that the accessors
 * look objects up by the names build() gave them, so a name changed on one side must change on the
 * other. Tests vary the scene through AirCombatSetup and read results back from the HUD, the log
 * and the recorded analytics events.
 */
#pragma once
// A small air battle: the level controller (GameManager1 and GameDialogs with
// the panels and buttons they drive), the battle's GameManager, the player's
// plane with four launchers, two enemy planes, and the HUD with its texts and
// four weapon icons. The main menu scene stands beside it, empty.
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gui/GUI.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/aircombat/EnemyDead.h"
#include "game/aircombat/GameManager.h"
#include "game/aircombat/GameUI.h"
#include "game/flow/GameDialogs.h"
#include "game/flow/GameManager1.h"
#include "game/state/SceneNames.h"
#include "kits/analytics_sdk/Analytics.h"
#include "kits/flightkit/DamageManager.h"
#include "kits/flightkit/FlightPlayerController.h"
#include "kits/flightkit/PlayerMarker.h"
#include "kits/flightkit/WeaponController.h"
#include "tests/support/TestEngine.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// What a test may change about the battle. It stands outside the fixture because a nested struct
// with default member values cannot be the `= {}` default argument of a method in the enclosing
// class.
struct AirCombatSetup {
    int guiPasses = 2;
    // The number handed to the HUD. It is independent of the scene, which holds two enemy planes
    // whatever the value.
    int totalenemies = 10;
    // May differ from the four launchers, which are fixed, to give the HUD fewer or more icons
    // than weapons.
    int icons = 4;
    // Without it the battle has no GameManager object, and game() must not be called.
    bool gameManager = true;
    bool skin = false;
};

class AirCombatTest : public EngineTest {
protected:
    static constexpr int LogoWidth = 101;
    static constexpr int LogoHeight = 60;
    static constexpr int PlayerHitPoints = 80;
    static constexpr int EnemyHitPoints = 10;

    using Setup = AirCombatSetup;

    void SetUp() override {
        EngineTest::SetUp();
        // Events are kept in static state, so those of an earlier test would otherwise be counted
        // by eventCount().
        kits::analytics_sdk::Analytics::reset();
    }

    // Loads the battle, waits for the level to freeze and presses Play.
    void startPlaying(Setup setup = {}) {
        eng::EngineSettings settings;
        settings.guiPassesPerFrame = setup.guiPasses;
        eng::SceneRegistry scenes;
        // Captured by value, since the registry keeps the builder and `setup` is a parameter of
        // this call.
        scenes.add("AirCombat", [setup](eng::Scene& s) { build(s, setup); });
        // Registered so that a test which leaves the battle has a main menu to arrive in.
        scenes.add(std::string(SceneNames::MainMenu), [](eng::Scene&) {});
        start(std::move(scenes), "AirCombat", settings);
        engine().frame();
        // The Play button is built hidden. The level needs this time to reach the point where the
        // button can be pressed, so a click straight after the first frame would come too early.
        seconds(0.5);
        click("Canvas/PlayButton");
        frames(1);
    }

    GameUI& hud() { return *object("HUD").getComponent<GameUI>(); }
    GameManager& game() { return *object("GameManager").getComponent<GameManager>(); }
    eng::GameObject& player() { return object("Player"); }
    kits::flightkit::WeaponController& weapons() {
        return *player().getComponent<kits::flightkit::WeaponController>();
    }
    kits::flightkit::Launcher& launcher(int index) {
        // at() throws for an index without a launcher; a negative one becomes a huge unsigned
        // value and throws as well.
        return weapons().launchers.at(static_cast<std::size_t>(index));
    }
    eng::Text& text(const std::string& name) {
        return *object("Canvas/" + name).getComponent<eng::Text>();
    }
    bool iconShown(int index) { return active("Canvas/Icon" + std::to_string(index)); }
    void kill(const std::string& plane, eng::GameObject* killer) {
        // 1000 is far above the 80 hit points of the player and the 10 of an enemy, so one hit is
        // enough for either.
        object(plane).getComponent<kits::flightkit::DamageManager>()->applyDamage(1000, killer);
    }
    std::vector<std::string> hudSounds() {
        return object("HUD").getComponent<eng::AudioSource>()->oneShots();
    }
    long eventCount(const std::string& event) {
        const auto& all = kits::analytics_sdk::Analytics::events();
        // Compares whole names, unlike the log counts below, which search for a part of the text.
        return static_cast<long>(std::count(all.begin(), all.end(), event));
    }
    long warningsNaming(const std::string& part) const {
        return countIn(eng::LogLevel::Warning, part);
    }
    long errorsNaming(const std::string& part) const { return countIn(eng::LogLevel::Error, part); }

private:
    long countIn(eng::LogLevel level, const std::string& part) const {
        const auto texts = log().texts(level);
        return static_cast<long>(
            std::count_if(texts.begin(), texts.end(),
                          [&](const std::string& t) { return t.find(part) != std::string::npos; }));
    }

    static eng::GameObject& panel(eng::Scene& s, eng::GameObject& parent, std::string name,
                                  bool shown = false) {
        eng::GameObject& p = s.createObject(std::move(name), &parent);
        p.setActive(shown);
        return p;
    }
    static eng::Ref<eng::Text> uiText(eng::Scene& s, eng::GameObject& canvas, std::string name) {
        return &s.createObject(std::move(name), &canvas).addComponent<eng::Text>();
    }

    static void build(eng::Scene& s, const Setup& setup) {
        // Comes first, because the level controller and the HUD hang their panels, buttons and
        // texts below it.
        eng::GameObject& canvas = s.createObject("Canvas");
        addLevelController(s, canvas);
        if (setup.gameManager) {
            s.createObject("GameManager").addComponent<GameManager>();
        }
        addPlayer(s);
        addEnemy(s, "Enemy 1");
        addEnemy(s, "Enemy 2");
        addHud(s, canvas, setup);
    }

    static void addPlayer(eng::Scene& s) {
        eng::GameObject& plane = s.createObject("Player");
        plane.addComponent<kits::flightkit::PlayerMarker>();
        plane.addComponent<kits::flightkit::DamageManager>().hitPoints = PlayerHitPoints;
        plane.addComponent<kits::flightkit::FlightPlayerController>();
        auto& weapons = plane.addComponent<kits::flightkit::WeaponController>();
        // Four launchers with default values; a test sets what it needs through launcher().
        weapons.launchers.resize(4);
    }

    static void addEnemy(eng::Scene& s, std::string name) {
        eng::GameObject& plane = s.createObject(std::move(name));
        plane.addComponent<kits::flightkit::DamageManager>().hitPoints = EnemyHitPoints;
        plane.addComponent<EnemyDead>();
    }

    static void addHud(eng::Scene& s, eng::GameObject& canvas, const Setup& setup) {
        eng::GameObject& holder = s.createObject("HUD");
        holder.addComponent<eng::AudioSource>();
        auto& hud = holder.addComponent<GameUI>();
        // The objects are named after the fields they fill, so text("ammotext") finds the one
        // behind hud.ammotext.
        hud.killedtext = uiText(s, canvas, "killedtext");
        hud.healthtext = uiText(s, canvas, "healthtext");
        hud.Reloadingtext = uiText(s, canvas, "Reloadingtext");
        hud.ammotext = uiText(s, canvas, "ammotext");
        hud.totalenemies = setup.totalenemies;
        hud.buttonsound.name = "weapon click";
        hud.Logo = std::make_shared<eng::Texture2D>(LogoWidth, LogoHeight);
        hud.Logo->name = "logo";
        // Otherwise the HUD keeps whatever its skin field holds by default.
        if (setup.skin) {
            hud.skin = std::make_shared<eng::GUISkin>();
            hud.skin->name = "battle";
        }
        for (int index = 0; index < setup.icons; ++index) {
            // Only Icon0 starts visible; with four icons, 1 to 3 are built inactive. iconShown()
            // relies on this naming.
            hud.weaponicons.emplace_back(
                &panel(s, canvas, "Icon" + std::to_string(index), index == 0));
        }
    }

    // The operation is a template argument, as in button<&GameManager1::StartGame>, and is bound
    // to `target`. The object is returned so that the caller can hide it or store it in a field.
    template <auto Operation>
    static eng::GameObject& button(eng::Scene& s, eng::GameObject& parent, std::string name,
                                   eng::Behaviour& target) {
        eng::GameObject& b = s.createObject(std::move(name), &parent);
        b.addComponent<eng::Button>().bind<Operation>(target);
        return b;
    }

    // Wires GameManager1 and GameDialogs on one object, much as a scene file would. Both refer to
    // some of the same panels, so a panel is created once, stored in the dialogs and then copied
    // to the manager; the copy has to follow the assignment, or the manager would get an empty
    // reference.
    static void addLevelController(eng::Scene& s, eng::GameObject& canvas) {
        eng::GameObject& holder = s.createObject("LevelController");
        holder.addComponent<eng::AudioSource>();
        auto& manager = holder.addComponent<GameManager1>();
        auto& dialogs = holder.addComponent<GameDialogs>();
        // The only panel here that starts visible; the success, failure, pause and commercial
        // panels start hidden.
        dialogs.DrivoCanvas = &panel(s, canvas, "DrivoCanvas", true);
        manager.obj1 = dialogs.DrivoCanvas;
        eng::GameObject& play = button<&GameManager1::StartGame>(s, canvas, "PlayButton", manager);
        // Hidden after creation, because button() leaves the object active. The level has to show
        // it before startPlaying() clicks it.
        play.setActive(false);
        manager.PlayButton = &play;
        dialogs.PauseBtn = &button<&GameManager1::OnTapPause>(s, canvas, "PauseBtn", manager);
        dialogs.PauseBtn->setActive(false);
        dialogs.successPanel = &panel(s, canvas, "successPanel");
        dialogs.failedPanel = &panel(s, canvas, "failedPanel");
        dialogs.pausedPanel = &panel(s, canvas, "pausedPanel");
        dialogs.commercialpanel = &panel(s, canvas, "commercialpanel");
        manager.CAdd = dialogs.commercialpanel;
    }
};

} // namespace testing_support
