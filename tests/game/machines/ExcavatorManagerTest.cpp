/*
 * Runs ExcavatorManager in a scene wired like a snow mission and checks the state it leaves in the
 * other components. startLevel builds the machines, cameras, panels, buttons and level poses, then
 * starts the scene at a given level index. Tests switch modes by clicking buttons, calling
 * operations by name or calling methods directly, and read the result from the vehicles, the
 * cameras, the minimap, the active panels and GlobalScripts. Most expectations sit in tables with
 * one row per level or case. GlobalScripts is static, so loops whose rows could disturb each other
 * reset it before the next start.
 */
#include "tests/game/flow/LevelSceneFixture.h"

#include "engine/ui/Button.h"
#include "game/machines/ExcavatorManager.h"
#include "game/machines/FreeLookCam1.h"
#include "game/state/GlobalScripts.h"
#include "kits/controls/OnScreenControls.h"
#include "kits/minimap/MinimapController.h"
#include "kits/vehicle/MobileButtons.h"
#include "kits/vehicle/ShowcaseCamera.h"
#include "kits/vehicle/VehicleCamera.h"
#include "kits/vehicle/VehicleCameraSettings.h"
#include "kits/vehicle/VehicleController.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using kits::minimap::MinimapController;
using kits::vehicle::MobileButtons;
using kits::vehicle::ShowcaseCamera;
using kits::vehicle::VehicleCamera;
using kits::vehicle::VehicleCameraSettings;
using kits::vehicle::VehicleController;
using testing_support::LevelSceneTest;

// Where the scene stands the machines, and the poses of each level's record.
eng::Vec3 scenePosition(int machine) {
    // With x at -100 no machine's starting place can be mistaken for a level pose, whose x runs
    // from 0 to 80. The loader, index 2, stands at (-100, 0, 20).
    return {-100.0f, 0.0f, 10.0f * static_cast<float>(machine)};
}
// Every pair of level and machine gets its own point: level 8 with the loader, index 2, gives (80,
// 0, 10). A machine placed from the wrong record or the wrong field therefore shows up in the
// position check.
eng::Vec3 posePosition(int level, int machine) {
    return {10.0f * static_cast<float>(level), 0.0f, 5.0f * static_cast<float>(machine)};
}
// Shared by all level poses, in degrees. The truck mode test also uses it as the expected heading
// of the bed camera.
constexpr float PoseYaw = 30.0f;
// Left unscoped so that the values 0, 1 and 2 convert to int for the position arithmetic and the
// pose names.
enum MachineIndex { ExcavatorIndex, TruckIndex, LoaderIndex };

// The switch buttons, the four groups and the loading panel, as the player sees them.
const std::vector<std::string> Visible{
    "Canvas/DrivoUIbtn",  "Canvas/ExcavatorUIbtn", "Canvas/TruckUIbtn", "Canvas/LoaderUIbtn",
    "Canvas/Drivo0",      "Canvas/Drivo1",         "Canvas/Excavator0", "TruckObjs/Panel",
    "TruckObjs/TruckRig", "LoaderObjs/LoaderRig",  "ElevatorControls"};
// Drivo2 and Drivo3 are left out here and in Visible, because CheckDrivo switches them separately
// and its own test looks at them.
const std::vector<std::string> DrivoGroup{"Canvas/Drivo0", "Canvas/Drivo1"};

// Each start builds a complete scene, so a test may change any reference through its Wire or any
// component afterwards without affecting the next start. The static state in GlobalScripts and the
// on-screen controls is the exception.
class ExcavatorManagerTest : public LevelSceneTest {
protected:
    using Wire = std::function<void(ExcavatorManager&, eng::Scene&)>;

    // The mission manager wired as the snow-mission scene wires it.
    void startLevel(int level, Wire wire = {}) {
        // Axis values are static and survive a change of scene. Without this, an axis left
        // deflected by one test could turn a camera rig in the next.
        kits::controls::OnScreenControls::reset();
        startScene(
            level,
            [wire](eng::Scene& scene, eng::GameObject& canvas) { build(scene, canvas, wire); },
            false);
    }

    // Creates the objects first and hands their addresses to the manager's fields. The object
    // names matter, because the accessors and the expected values find objects by these paths.
    static void build(eng::Scene& scene, eng::GameObject& canvas, const Wire& wire) {
        eng::GameObject& holder = scene.createObject("Managers");
        holder.tag = "ExcavatorManager";
        auto& m = holder.addComponent<ExcavatorManager>();

        m.Excavator = &machine(scene, "Excavator", ExcavatorIndex);
        m.truck = &machine(scene, "Truck", TruckIndex);
        m.Loader = &machine(scene, "wheel loader", LoaderIndex);

        eng::GameObject& camera = scene.createObject("DrivoCmara");
        camera.addComponent<VehicleCamera>();
        // Starts switched off, so finding it enabled after LevelSuccess shows that the manager
        // turned it on.
        camera.addComponent<ShowcaseCamera>().setEnabled(false);
        m.DrivoCmara = &camera;

        eng::GameObject& drivoCanvas = panel(scene, canvas, "DrivoCanvas", true);
        auto& buttons = drivoCanvas.addComponent<MobileButtons>();
        // The two hooks tie the control buttons to the global state: the first reports whether the
        // player is driving, the second stores the chosen setting. Since the second writes
        // DriveSetting, a test that needs a particular value assigns it after choosing a
        // controller.
        buttons.drivingNow = [] {
            return GlobalScripts::OnDrivo;
        };
        buttons.storeDriveSetting = [](int index) {
            GlobalScripts::DriveSetting = index;
        };
        m.DrivoCanvas = &drivoCanvas;

        m.ElevatorControls = &scene.createObject("ElevatorControls");
        // Hidden at first, so that its presence in shown() on levels 2 and 6 comes from the
        // manager.
        m.ElevatorControls->setActive(false);
        eng::GameObject& miniMap = scene.createObject("MiniMap");
        miniMap.addComponent<MinimapController>();
        m.MiniMap = &miniMap;

        // The order fixes the indices: DrivoObjs[1] is Drivo1, which the missing-reference test
        // clears, and Drivo2 and Drivo3 are the panels CheckDrivo shows.
        for (const char* name : {"Drivo0", "Drivo1", "Drivo2", "Drivo3"}) {
            m.DrivoObjs.push_back(&panel(scene, canvas, name, true));
        }
        m.ExcavatorObjs.push_back(&panel(scene, canvas, "Excavator0"));
        // The truck group mixes a plain panel and a camera rig under a parent that stays active,
        // so the manager has to switch each entry by itself.
        eng::GameObject& truckObjs = scene.createObject("TruckObjs");
        m.TruckObjs.push_back(&panel(scene, truckObjs, "Panel"));
        m.TruckObjs.push_back(&rig(scene, truckObjs, "TruckRig", true));
        eng::GameObject& loaderObjs = scene.createObject("LoaderObjs");
        m.LoaderObjs.push_back(&rig(scene, loaderObjs, "LoaderRig", false));

        // The method is a template argument, so each button is bound at compile time to one
        // operation of this manager. The returned object goes into the field through which the
        // manager shows or hides the button.
        m.DrivoUIbtn = &button<&ExcavatorManager::OnDrivo>(scene, canvas, "DrivoUIbtn", m);
        m.ExcavatorUIbtn =
            &button<&ExcavatorManager::OnExcavator>(scene, canvas, "ExcavatorUIbtn", m);
        m.TruckUIbtn = &button<&ExcavatorManager::OnTruck>(scene, canvas, "TruckUIbtn", m);
        m.LoaderUIbtn = &button<&ExcavatorManager::OnLoader>(scene, canvas, "LoaderUIbtn", m);
        // No manager field refers to this button; tests reach it by its path.
        button<&ExcavatorManager::CheckDrivo>(scene, canvas, "CheckDrivoBtn", m);

        eng::GameObject& poses = scene.createObject("Poses");
        // Gives records for levels 0 to 8 and none for 9, which is the index the out-of-range test
        // starts with.
        for (int level = 0; level <= 8; ++level) {
            ExcavatorManager::Positions record;
            // All three flags are set in every record, the loader's included. If the loader stays
            // where it was below level 8, the level index must be the reason and not a cleared
            // flag.
            record.UsingExcavatorPosition = true;
            record.UsingTruckPosition = true;
            record.UsingWheelLoaderPosition = true;
            record.ExcavatorPosition = &pose(scene, poses, level, ExcavatorIndex);
            record.TruckPosition = &pose(scene, poses, level, TruckIndex);
            record.WheelLoaderPosition = &pose(scene, poses, level, LoaderIndex);
            m.Levels.push_back(record);
        }
        m.levelfourSuccessPosition = &scene.createObject("DumpSite3", &poses).transform();
        // The sites at x 300 and 700 lie beyond all level poses, so a truck found there was moved
        // by one of the two success operations.
        m.levelfourSuccessPosition->setPosition({300, 0, 0});
        m.levelEightSuccessPosition = &scene.createObject("DumpSite7", &poses).transform();
        m.levelEightSuccessPosition->setPosition({700, 0, 0});
        m.TuchText = &panel(scene, canvas, "TuchText", true);
        // Last, so that a test can clear, shorten or replace anything wired above.
        if (wire) {
            wire(m, scene);
        }
    }

    // All machines get the same untouched components. Any difference in speed, brake torque, sound
    // volume or camera distance seen later was therefore made by the level setup.
    static eng::GameObject& machine(eng::Scene& scene, const char* name, int index) {
        eng::GameObject& o = scene.createObject(name);
        o.transform().setPosition(scenePosition(index));
        o.addComponent<VehicleController>();
        o.addComponent<VehicleCameraSettings>();
        return o;
    }
    // Builds a camera rig as the nested objects rig, Pivot and Camera. The targets and the ram are
    // siblings of the rig under the same parent, so they stay active while the rig itself is
    // hidden.
    static eng::GameObject& rig(eng::Scene& scene, eng::GameObject& parent, const char* name,
                                bool truckRig) {
        eng::GameObject& o = scene.createObject(name, &parent);
        eng::GameObject& pivot = scene.createObject("Pivot", &o);
        scene.createObject("Camera", &pivot);
        auto& r = o.addComponent<FreeLookCam1>();
        // Both targets are assigned explicitly below, so the rig must not go looking for one.
        r.m_AutoTargetPlayer = false;
        // The two flags are kept opposite, making a rig serve either the truck or the loader and
        // never both.
        r.checkfortruckonly = truckRig;
        r.checkforWheelLoaderonly = !truckRig;
        r.m_Target = &scene.createObject(std::string(name) + "Target", &parent).transform();
        r.Target2 = &scene.createObject(std::string(name) + "Second", &parent).transform();
        r.rode = &scene.createObject(std::string(name) + "Ram", &parent);
        // Hidden only after it is fully wired. Entering the matching mode is what shows it.
        o.setActive(false);
        return o;
    }
    // Names follow level and machine index, so the truck's pose for level 4 is "L4M1".
    static eng::Transform& pose(eng::Scene& scene, eng::GameObject& poses, int level,
                                int machineIndex) {
        eng::Transform& t =
            scene
                .createObject("L" + std::to_string(level) + "M" + std::to_string(machineIndex),
                              &poses)
                .transform();
        t.setPosition(posePosition(level, machineIndex));
        t.setRotation(eng::math::fromEuler({0, PoseYaw, 0}));
        return t;
    }

    // The accessors below dereference what they find without checking, so they suit only objects
    // that build() has created with that component.
    ExcavatorManager& manager() { return *object("Managers").getComponent<ExcavatorManager>(); }
    VehicleController& vehicle(const std::string& name) {
        return *object(name).getComponent<VehicleController>();
    }
    VehicleCameraSettings& view(const std::string& name) {
        return *object(name).getComponent<VehicleCameraSettings>();
    }
    VehicleCamera& camera() { return *object("DrivoCmara").getComponent<VehicleCamera>(); }
    ShowcaseCamera& showcase() { return *object("DrivoCmara").getComponent<ShowcaseCamera>(); }
    MobileButtons& mobile() { return *object("Canvas/DrivoCanvas").getComponent<MobileButtons>(); }
    FreeLookCam1& truckRig() { return *object("TruckObjs/TruckRig").getComponent<FreeLookCam1>(); }
    // Reports only paths listed in Visible. A panel missing from that list can appear or vanish
    // without a comparison against shown() noticing it.
    std::set<std::string> shown() {
        std::set<std::string> out;
        for (const std::string& path : Visible) {
            if (active(path)) {
                out.insert(path);
            }
        }
        return out;
    }
    // Null becomes an empty name, so a missing reference fails as a readable string comparison
    // instead of crashing the test.
    static std::string nameOf(const eng::GameObject* o) { return o != nullptr ? o->name : ""; }
    static std::string nameOf(const eng::Transform* t) {
        return t != nullptr ? t->gameObject().name : "";
    }
};

// Joins a mode's group with its extra buttons. The result is a set like that of shown(), so the
// order in which paths are listed does not matter and a path given twice counts once.
std::set<std::string> with(std::vector<std::string> group, std::vector<std::string> more) {
    std::set<std::string> out(group.begin(), group.end());
    out.insert(more.begin(), more.end());
    return out;
}

// What one level start must leave behind. Machines are given by name, and a machine in none of the
// lists is expected to be absent.
struct LevelStart {
    int level;
    std::vector<std::string> standing; // machines present
    std::vector<std::string> parked;
    std::vector<std::string> engineOff; // toggled once from running
    std::string driven;                 // the minimap's and the level-end's machine
    bool onDrivo;
    std::set<std::string> shown;
    std::string cameraTarget;
    std::string showcaseTarget;
    // From here on the defaults stand for components the level leaves alone, so a row names only
    // its deviations. Level 2, for example, overrides excavatorDistance with 15 and
    // truckSoundVolume with 0.
    float excavatorDistance = 10.0f;
    float loaderDistance = 10.0f;
    float loaderHeight = 3.0f;
    float pitch = 10.0f;
    float truckMaxSpeed = 30.0f;
    float truckBrakeTorque = 500.0f;
    float truckSoundVolume = 1.0f;
    float loaderMaxSpeed = 30.0f;
};

TEST_F(ExcavatorManagerTest, SetsUpEachSnowMissionByItsLevelIndex) {
    const std::string E = "Excavator", T = "Truck", L = "wheel loader";
    const std::vector<std::string> EorT{E, T};
    // The two loading levels, 2 and 6, start in arm mode: the excavator's panel is up and the only
    // switch button offered is the one back to driving.
    const std::set<std::string> loading{"Canvas/DrivoUIbtn", "Canvas/Excavator0",
                                        "ElevatorControls"};
    // The truck is driven on levels 0, 3, 4 and 7, the excavator on 1, 2, 5 and 6, the loader on
    // 8. Two rows are easy to misread: level 6 parks the excavator although it is the driven
    // machine, while level 2 does not, and level 8 parks both other machines but leaves their
    // engines running.
    const LevelStart levels[] = {
        {.level = 0,
         .standing = EorT,
         .parked = {E},
         .engineOff = {},
         .driven = T,
         .onDrivo = true,
         .shown = with(DrivoGroup, {}),
         .cameraTarget = T,
         .showcaseTarget = T},
        {.level = 1,
         .standing = EorT,
         .parked = {T},
         .engineOff = {T},
         .driven = E,
         .onDrivo = true,
         .shown = with(DrivoGroup, {"Canvas/ExcavatorUIbtn"}),
         .cameraTarget = E,
         .showcaseTarget = E},
        {.level = 2,
         .standing = EorT,
         .parked = {T},
         .engineOff = {T},
         .driven = E,
         .onDrivo = false,
         .shown = loading,
         .cameraTarget = E,
         .showcaseTarget = E,
         .excavatorDistance = 15.0f,
         .truckSoundVolume = 0.0f},
        {.level = 3,
         .standing = EorT,
         .parked = {E},
         .engineOff = {},
         .driven = T,
         .onDrivo = true,
         .shown = with(DrivoGroup, {}),
         .cameraTarget = T,
         .showcaseTarget = T,
         .truckMaxSpeed = 20.0f,
         .truckBrakeTorque = 1000.0f},
        {.level = 4,
         .standing = EorT,
         .parked = {E},
         .engineOff = {},
         .driven = T,
         .onDrivo = true,
         .shown = with(DrivoGroup, {}),
         .cameraTarget = T,
         .showcaseTarget = T},
        {.level = 5,
         .standing = EorT,
         .parked = {T},
         .engineOff = {T},
         .driven = E,
         .onDrivo = true,
         .shown = with(DrivoGroup, {"Canvas/ExcavatorUIbtn"}),
         .cameraTarget = E,
         .showcaseTarget = E},
        {.level = 6,
         .standing = EorT,
         .parked = {E, T},
         .engineOff = {T},
         .driven = E,
         .onDrivo = false,
         .shown = loading,
         .cameraTarget = E,
         .showcaseTarget = E,
         .truckSoundVolume = 0.0f},
        {.level = 7,
         .standing = EorT,
         .parked = {E},
         .engineOff = {},
         .driven = T,
         .onDrivo = true,
         .shown = with(DrivoGroup, {}),
         .cameraTarget = T,
         .showcaseTarget = T,
         .truckMaxSpeed = 20.0f,
         .truckBrakeTorque = 1000.0f},
        {.level = 8,
         .standing = {E, T, L},
         .parked = {E, T},
         .engineOff = {},
         .driven = L,
         .onDrivo = true,
         .shown = with(DrivoGroup, {"Canvas/LoaderUIbtn"}),
         .cameraTarget = L,
         .showcaseTarget = L,
         .loaderDistance = 7.5f,
         .loaderHeight = 5.4f,
         .pitch = 38.0f,
         .loaderMaxSpeed = 10.0f},
    };
    const auto has = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };

    for (const LevelStart& s : levels) {
        SCOPED_TRACE("level " + std::to_string(s.level));
        // The previous row leaves its mode behind, for example OnDrivo false after level 2, so
        // each level has to start from the defaults.
        GlobalScripts::resetToDefaults();
        startLevel(s.level);
        EXPECT_EQ(manager().Currlevel, s.level);
        for (const std::string& m : {E, T, L}) {
            SCOPED_TRACE(m);
            EXPECT_EQ(active(m), has(s.standing, m));
            // An absent machine has no meaningful control or engine state, so only its inactivity
            // is checked.
            if (!has(s.standing, m)) {
                continue;
            }
            EXPECT_EQ(vehicle(m).canControl(), !has(s.parked, m));
            // Engines are switched by toggling, so this also catches a doubled toggle: two of them
            // would leave a parked machine's engine running again.
            EXPECT_EQ(vehicle(m).engineRunning(), !has(s.engineOff, m));
        }
        EXPECT_EQ(nameOf(manager().currentplayer.get()), s.driven);
        EXPECT_EQ(nameOf(object("MiniMap").getComponent<MinimapController>()->player.get()),
                  s.driven);
        EXPECT_EQ(GlobalScripts::OnDrivo, s.onDrivo);
        EXPECT_EQ(shown(), s.shown);
        EXPECT_EQ(nameOf(camera().target()), s.cameraTarget);
        EXPECT_EQ(nameOf(showcase().target.get()), s.showcaseTarget);
        EXPECT_FALSE(showcase().enabled());
        EXPECT_EQ(mobile().mobileController(), MobileButtons::Touch);
        EXPECT_EQ(view(E).distance, s.excavatorDistance);
        // The loader's settings are read on every level, even where it is inactive, to show that
        // only level 8 changes them.
        EXPECT_EQ(view(L).distance, s.loaderDistance);
        EXPECT_EQ(view(L).height, s.loaderHeight);
        EXPECT_EQ(camera().tpsPitchAngle, s.pitch);
        EXPECT_EQ(vehicle(T).maxspeed, s.truckMaxSpeed);
        EXPECT_EQ(vehicle(T).brakeTorque, s.truckBrakeTorque);
        EXPECT_EQ(vehicle(T).maxEngineSoundVolume, s.truckSoundVolume);
        EXPECT_EQ(vehicle(L).maxspeed, s.loaderMaxSpeed);

        // Placed from the level's record; the loader's pose counts at level 8 only.
        EXPECT_EQ(object(E).transform().position(), posePosition(s.level, ExcavatorIndex));
        EXPECT_EQ(object(T).transform().position(), posePosition(s.level, TruckIndex));
        // The yaw passes through a rotation and back, hence the tolerance. Positions are copied as
        // they are and can be compared exactly.
        EXPECT_NEAR(object(T).transform().eulerAngles().y, PoseYaw, 1e-3f);
        // At level 8 the loader must be at (80, 0, 10); on the other levels it keeps its scene
        // place at (-100, 0, 20).
        EXPECT_EQ(object(L).transform().position(),
                  s.level == 8 ? posePosition(8, LoaderIndex) : scenePosition(LoaderIndex));
        EXPECT_TRUE(active("Canvas/TuchText"));
        EXPECT_EQ(errorCount(), 0u);
    }
}

TEST_F(ExcavatorManagerTest, BeyondLevel8OnlyTheMinimapAndTheTouchHintAreSetUp) {
    GlobalScripts::DriveSetting = 2;
    // Level 9 picks no driven machine, so the test supplies one. The minimap must then follow that
    // preset truck, even though the truck itself is inactive.
    startLevel(9, [](ExcavatorManager& m, eng::Scene&) { m.currentplayer = m.truck; });
    EXPECT_FALSE(active("Excavator"));
    EXPECT_FALSE(active("Truck"));
    EXPECT_FALSE(active("wheel loader"));
    EXPECT_EQ(camera().target(), nullptr);
    EXPECT_EQ(nameOf(object("MiniMap").getComponent<MinimapController>()->player.get()), "Truck");
    // Just past the six seconds after which the touch hint goes.
    seconds(6.1);
    EXPECT_FALSE(active("Canvas/TuchText"));
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(ExcavatorManagerTest, EachModeShowsItsGroupAndOffersTheWayBack) {
    struct Case {
        int level;
        std::string press; // a switch button, or an operation where its button is hidden
        bool onDrivo;
        std::set<std::string> shown;
    };
    // Operating modes offer the way back through DrivoUIbtn, while driving offers the button of
    // the level's own machine: the excavator on level 2, the truck on level 0. Elevator controls,
    // once shown on level 2, stay up after returning to driving. On level 0 the truck button is
    // absent at the start and appears only once OnDrivo has run.
    const Case cases[] = {
        {1, "ExcavatorUIbtn", false, with({"Canvas/Excavator0"}, {"Canvas/DrivoUIbtn"})},
        {1, "OnTruck", false,
         with({"TruckObjs/Panel", "TruckObjs/TruckRig"}, {"Canvas/DrivoUIbtn"})},
        {1, "OnLoader", false, with({"LoaderObjs/LoaderRig"}, {"Canvas/DrivoUIbtn"})},
        {2, "DrivoUIbtn", true, with(DrivoGroup, {"Canvas/ExcavatorUIbtn", "ElevatorControls"})},
        {8, "LoaderUIbtn", false, with({"LoaderObjs/LoaderRig"}, {"Canvas/DrivoUIbtn"})},
        {0, "OnTruck", false,
         with({"TruckObjs/Panel", "TruckObjs/TruckRig"}, {"Canvas/DrivoUIbtn"})},
        {0, "OnDrivo", true, with(DrivoGroup, {"Canvas/TruckUIbtn"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ": " + c.press);
        GlobalScripts::resetToDefaults();
        startLevel(c.level);
        // The ending tells the two kinds of entry apart: "ExcavatorUIbtn" is clicked on the
        // canvas, "OnTruck" is called on the manager.
        if (c.press.ends_with("btn")) {
            click("Canvas/" + c.press);
        } else {
            // A misspelt operation makes the call return false and ends the test, instead of
            // comparing a scene in which nothing happened.
            ASSERT_TRUE(manager().call(c.press));
        }
        EXPECT_EQ(GlobalScripts::OnDrivo, c.onDrivo);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(mobile().mobileController(), MobileButtons::Touch);
        EXPECT_EQ(errorCount(), 0u);
    }
}

TEST_F(ExcavatorManagerTest, DrivingAgainSelectsOnlyTouchOrWheelSteering) {
    struct Case {
        int driveSetting;
        int controllerAfter;
    };
    // The player had chosen the joystick (3) while driving.
    for (const Case& c :
         {Case{0, MobileButtons::Touch}, Case{1, MobileButtons::Joystick},
          Case{2, MobileButtons::SteeringWheel}, Case{3, MobileButtons::Joystick}}) {
        SCOPED_TRACE("DriveSetting " + std::to_string(c.driveSetting));
        GlobalScripts::resetToDefaults();
        startLevel(1);
        // Starting from the joystick makes an untouched controller visible, since a start leaves
        // it at Touch and row 0 could otherwise pass without any selection.
        mobile().setMobileController(MobileButtons::Joystick);
        ASSERT_EQ(mobile().mobileController(), MobileButtons::Joystick);
        GlobalScripts::DriveSetting = c.driveSetting;
        manager().OnDrivo();
        EXPECT_EQ(mobile().mobileController(), c.controllerAfter);
    }
}

TEST_F(ExcavatorManagerTest, TheFirstTruckModeTakesTheTrucksHeadingLaterOnesTheBeds) {
    startLevel(0);
    EXPECT_TRUE(manager().firstTime());
    manager().OnTruck();
    // The truck was placed with the pose's yaw of 30, and the rig takes that over on its first
    // use.
    EXPECT_NEAR(truckRig().lookAngle(), PoseYaw, 1e-3f) << "the truck's heading";
    EXPECT_FALSE(manager().firstTime());

    // One frame of full deflection turns the rig by 1.5 degrees, to 31.5. The axis goes back to
    // zero afterwards so that nothing more is added.
    kits::controls::OnScreenControls::setAxis("Joystick Move X", 1.0f);
    frames(1);
    kits::controls::OnScreenControls::setAxis("Joystick Move X", 0.0f);
    // Turning the truck to 90 separates the two sources: a second OnTruck that still read the
    // truck would give 90, not 31.5.
    object("Truck").transform().setRotation(eng::math::fromEuler({0, 90, 0}));
    manager().OnTruck();
    EXPECT_NEAR(truckRig().lookAngle(), PoseYaw + 1.5f, 1e-3f) << "the bed's heading";
}

TEST_F(ExcavatorManagerTest, TheLoadingLevelsStartInArmModeAndPlaceTheCameraTwoSecondsLater) {
    struct Case {
        int level;
        float x;
        float y;
    };
    // The expected orbit angles belong to the level, 173 and 4 for level 2, 222 and 21 for level
    // 6.
    for (const Case& c : {Case{2, 173.0f, 4.0f}, Case{6, 222.0f, 21.0f}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        startLevel(c.level);
        EXPECT_FALSE(manager().firstTime()) << "arm mode was entered at level start";
        seconds(1.9);
        // At 1.9 seconds the placement must not have happened; the further 0.2 brings the clock to
        // 2.1, past the two-second delay.
        EXPECT_EQ(camera().orbitX(), 0.0f);
        seconds(0.2);
        EXPECT_EQ(camera().orbitX(), c.x);
        EXPECT_EQ(camera().orbitY(), c.y);
        // Shows that the timer was restarted by the placement. About 0.1 seconds have passed since
        // then, while a timer running from the level start would be near 2.1.
        EXPECT_LT(camera().orbitResetTimer(), 0.2f);
    }
    startLevel(1);
    seconds(2.5);
    EXPECT_EQ(camera().orbitX(), 0.0f) << "no orbit placement on a driving level";
}

TEST_F(ExcavatorManagerTest, LevelSuccessFreezesTheDrivenMachineOnlyOnDrivingLevels) {
    for (int level = 0; level <= 8; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        GlobalScripts::resetToDefaults();
        startLevel(level);
        // The name is copied before the operation, so the same machine is examined afterwards
        // whatever happens to currentplayer.
        const std::string driven = manager().currentplayer->name;
        const bool wasRunning = vehicle(driven).engineRunning();
        // Compared with the earlier state and not with a fixed value, because on level 6 the
        // driven excavator is already parked when the level starts.
        const bool wasControlled = vehicle(driven).canControl();
        // Levels 2 and 6 are loading levels, and 3 and 7 have the dump-site operations instead; on
        // those four LevelSuccess must change nothing that is checked here.
        const bool drivingLevel =
            level == 0 || level == 1 || level == 4 || level == 5 || level == 8;
        ASSERT_TRUE(manager().call("LevelSuccess"));
        if (drivingLevel) {
            EXPECT_EQ(vehicle(driven).brakeInput, 20000.0f);
            EXPECT_FALSE(vehicle(driven).canControl());
            EXPECT_TRUE(showcase().enabled());
            EXPECT_EQ(camera().cameraMode(), VehicleCamera::Wheel);
            EXPECT_NE(vehicle(driven).engineRunning(), wasRunning) << "its engine toggled";
            // The driving camera lets go of the machine, and the showcase camera has been enabled
            // in its place.
            EXPECT_EQ(camera().target(), nullptr);
        } else {
            EXPECT_EQ(vehicle(driven).brakeInput, 0.0f);
            EXPECT_EQ(vehicle(driven).canControl(), wasControlled);
            EXPECT_FALSE(showcase().enabled());
            EXPECT_EQ(camera().cameraMode(), VehicleCamera::ThirdPerson);
            EXPECT_EQ(vehicle(driven).engineRunning(), wasRunning);
            EXPECT_NE(camera().target(), nullptr);
        }
    }
}

TEST_F(ExcavatorManagerTest, TheDumpSitePositionsActOnlyAtTheirLevelOnceTheTruckArrived) {
    // acts is true only where the operation matches the level and the truck has arrived. site is
    // read in those rows alone, so the others leave it empty.
    struct Case {
        int level;
        const char* operation;
        bool arrived;
        bool acts;
        eng::Vec3 site;
    };
    const Case cases[] = {
        {3, "LevelfourSuccessPosition", true, true, {300, 0, 0}},
        {3, "LevelfourSuccessPosition", false, false, {}},
        {3, "LevelEightSuccessPosition", true, false, {}},
        {7, "LevelEightSuccessPosition", true, true, {700, 0, 0}},
        {7, "LevelEightSuccessPosition", false, false, {}},
        {7, "LevelfourSuccessPosition", true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " at level " + std::to_string(c.level) +
                     (c.arrived ? " after arriving" : " before arriving"));
        GlobalScripts::resetToDefaults();
        startLevel(c.level);
        // Set after the start, right before the operation that depends on it. The reset at the top
        // of the loop clears it again for the next row.
        GlobalScripts::SuccessCondition = c.arrived;
        // Recorded so that a refused operation can be shown to leave the truck exactly where the
        // level placed it.
        const eng::Vec3 before = object("Truck").transform().position();
        ASSERT_TRUE(manager().call(c.operation));
        if (c.acts) {
            EXPECT_EQ(object("Truck").transform().position(), c.site);
            EXPECT_FALSE(GlobalScripts::OnDrivo) << "dump-bed mode";
            EXPECT_TRUE(active("TruckObjs/TruckRig"));
            // A tenth of the 20000 that LevelSuccess applies, so the value also tells which
            // operation did the braking.
            EXPECT_EQ(vehicle("Truck").brakeInput, 2000.0f);
            EXPECT_FALSE(vehicle("Truck").canControl());
            EXPECT_FALSE(active("Canvas/DrivoUIbtn")) << "no way back to driving";
            EXPECT_EQ(camera().cameraMode(), VehicleCamera::Wheel);
        } else {
            EXPECT_EQ(object("Truck").transform().position(), before);
            EXPECT_TRUE(GlobalScripts::OnDrivo);
            EXPECT_TRUE(vehicle("Truck").canControl());
            EXPECT_EQ(camera().cameraMode(), VehicleCamera::ThirdPerson);
        }
    }
}

TEST_F(ExcavatorManagerTest, TheTouchHintGoesAfterSixSecondsOfGameTime) {
    startLevel(0);
    seconds(3);
    eng::Time::setTimeScale(0.0f);
    // Ten seconds at time scale zero add nothing to the hint's delay. Game time is 3 seconds
    // before and after, then 5.9 with the hint still up, and 6.1 when it must be gone.
    seconds(10);
    EXPECT_TRUE(active("Canvas/TuchText")) << "frozen time does not count";
    // Needed for the countdown to go on, and because the scale is static and would otherwise stay
    // at zero after this test.
    eng::Time::setTimeScale(1.0f);
    seconds(2.9);
    EXPECT_TRUE(active("Canvas/TuchText"));
    seconds(0.2);
    EXPECT_FALSE(active("Canvas/TuchText"));
}

TEST_F(ExcavatorManagerTest, CheckDrivoShowsTheTouchPedalsOnlyWhileDrivingWithThem) {
    struct Case {
        bool driving;
        int driveSetting;
        bool shows;
    };
    // Both conditions are needed: driving with setting 0 shows the pedals, while driving with
    // setting 2 or operating with setting 0 does not.
    for (const Case& c : {Case{true, 0, true}, Case{true, 2, false}, Case{false, 0, false}}) {
        SCOPED_TRACE(std::string(c.driving ? "driving" : "operating") + ", DriveSetting " +
                     std::to_string(c.driveSetting));
        startLevel(1);
        if (!c.driving) {
            click("Canvas/ExcavatorUIbtn");
        }
        // Both panels are hidden by hand first, so finding them active afterwards can only be the
        // work of CheckDrivo, and finding them hidden means that it left them alone.
        object("Canvas/Drivo2").setActive(false);
        object("Canvas/Drivo3").setActive(false);
        GlobalScripts::DriveSetting = c.driveSetting;
        click("Canvas/CheckDrivoBtn");
        EXPECT_EQ(active("Canvas/Drivo2"), c.shows);
        EXPECT_EQ(active("Canvas/Drivo3"), c.shows);
    }
}

TEST_F(ExcavatorManagerTest, TheLoaderAndItsButtonMayBeMissing) {
    startLevel(1, [](ExcavatorManager& m, eng::Scene&) {
        m.Loader = nullptr;
        m.LoaderUIbtn = nullptr;
    });
    click("Canvas/ExcavatorUIbtn");
    // Called directly, since the button that would lead here is not wired. Entering loader mode
    // without a loader must neither crash nor log an error.
    manager().OnLoader();
    click("Canvas/DrivoUIbtn");
    EXPECT_TRUE(GlobalScripts::OnDrivo);
    EXPECT_TRUE(active("Canvas/ExcavatorUIbtn"));
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(ExcavatorManagerTest, AMissingSceneReferenceIsNamedAndTheRestOfTheStartStillRuns) {
    struct Case {
        const char* field;
        Wire wire;
    };
    // Each row breaks one reference and names the message expected for it: a null field, a null
    // list entry, a list too short for the level, and an object lacking the needed component.
    const Case cases[] = {
        {"truck is not assigned",
         [](ExcavatorManager& m, eng::Scene&) {
             m.truck = nullptr;
         }},
        {"DrivoObjs[1] is not assigned",
         [](ExcavatorManager& m, eng::Scene&) {
             m.DrivoObjs[1] = nullptr;
         }},
        {"Levels[4] does not exist",
         [](ExcavatorManager& m, eng::Scene&) {
             // Keeps records 0 to 3, so level 4 asks for the first one that is gone.
             m.Levels.resize(4);
         }},
        {"DrivoCmara ('EmptyRig') has no VehicleCamera",
         [](ExcavatorManager& m, eng::Scene& scene) {
             m.DrivoCmara = &scene.createObject("EmptyRig");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Level 4 is used throughout, which is why the shortened list reports index 4.
        startLevel(4, c.wire);
        EXPECT_TRUE(
            logged(eng::LogLevel::Error, std::string("ExcavatorManager on 'Managers': ") + c.field))
            << ::testing::PrintToString(log().texts(eng::LogLevel::Error));
        seconds(6.1);
        // The hint's countdown belongs to the level start, so its disappearance after six seconds
        // shows that the start went on after reporting the missing reference.
        EXPECT_FALSE(active("Canvas/TuchText")) << "the touch hint still goes";
    }
}

} // namespace
