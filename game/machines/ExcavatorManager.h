#pragma once
// The snow missions' machine manager. At level start it decides which of the
// three machines (excavator, dumper truck, wheel loader) stand in the level,
// which one the player drives, where each stands, the control mode the level
// begins in and how the vehicle camera is set. During play the four mode
// switches move between driving a machine (`OnDrivo`) and operating the
// excavator arm, the truck bed or the loader; at the end of a driving level
// it freezes the machine and hands the view to the showcase camera.
//
// Its object is tagged "ExcavatorManager": the checkpoints find it by that
// tag and call the level-end operations. `Loader` and `LoaderUIbtn` are
// optional and every step touching them is skipped when they are unset; any
// other missing reference is a fault of the scene, reported by name.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <string>
#include <string_view>
#include <vector>

namespace kits::vehicle {
class ShowcaseCamera;
class VehicleCamera;
class VehicleController;
} // namespace kits::vehicle

class ExcavatorManager : public eng::BehaviourOf<ExcavatorManager> {
public:
    // Where the machines stand at one level; a pose is read only when its flag is set.
    struct Positions {
        bool UsingTruckPosition = false;
        bool UsingExcavatorPosition = false;
        bool UsingWheelLoaderPosition = false; // honoured at level 8 only
        eng::Ref<eng::Transform> ExcavatorPosition;
        eng::Ref<eng::Transform> TruckPosition;
        eng::Ref<eng::Transform> WheelLoaderPosition;
    };

    std::vector<Positions> Levels;         // one per level index 0..8
    int Currlevel = 0;                     // copied from GlobalScripts::CurrLevelIndex when created
    eng::Ref<eng::GameObject> DrivoCmara;  // the vehicle camera and the showcase camera
    eng::Ref<eng::GameObject> DrivoCanvas; // the on-screen driving controls
    eng::Ref<eng::GameObject> ElevatorControls;
    eng::Ref<eng::GameObject> MiniMap;
    eng::Ref<eng::GameObject> Excavator;
    eng::Ref<eng::GameObject> truck;
    eng::Ref<eng::GameObject> Loader; // optional
    eng::Ref<eng::GameObject> currentplayer;
    std::vector<eng::Ref<eng::GameObject>> DrivoObjs;
    std::vector<eng::Ref<eng::GameObject>> ExcavatorObjs;
    std::vector<eng::Ref<eng::GameObject>> TruckObjs;  // [1] carries the truck's FreeLookCam1
    std::vector<eng::Ref<eng::GameObject>> LoaderObjs; // [0] carries the loader's FreeLookCam1
    eng::Ref<eng::GameObject> DrivoUIbtn;
    eng::Ref<eng::GameObject> ExcavatorUIbtn;
    eng::Ref<eng::GameObject> TruckUIbtn;
    eng::Ref<eng::GameObject> LoaderUIbtn; // optional
    eng::Ref<eng::Transform> levelfourSuccessPosition;
    eng::Ref<eng::Transform> levelEightSuccessPosition;
    eng::Ref<eng::GameObject> TuchText;

    void awake() override;
    void start() override;

    // The mode switches the on-screen buttons call.
    void OnDrivo();
    void OnExcavator();
    void OnTruck();
    void OnLoader();
    void CheckDrivo();
    // Level ends, called by the checkpoints.
    void LevelSuccess();
    void LevelfourSuccessPosition();
    void LevelEightSuccessPosition();
    // The vehicle camera's orbit at the excavator loading levels.
    void setcamposition();
    // Waits 6 s of game time, then hides `temp`.
    eng::Routine Tuchtextoff(eng::Ref<eng::GameObject> temp);

    bool firstTime() const { return firstime; }

    const eng::Operations& operations() const override;

private:
    enum class Mode { Drivo, Excavator, Truck, Loader };

    void setUpLevel();
    void setUpDriveToSite();                                  // the truck drives
    void setUpExcavatorDrive();                               // the excavator drives
    void setUpLoading(bool parkExcavator, bool nearerCamera); // the loadings
    void setUpTruckDrive();                                   // the dumping drives
    void setUpRoadClearing();
    void placeMachines();
    void bindMinimap();
    void switchMode(Mode mode);
    void showGroups(Mode mode);
    void showDriveButtons();
    void showBackToDriveButton();
    void alignOrbitRig(const std::vector<eng::Ref<eng::GameObject>>& group, std::string_view field,
                       std::size_t entry, const eng::GameObject& machine);
    void succeedAt(const eng::Ref<eng::Transform>& pose, std::string_view poseField);

    bool drives(const eng::Ref<eng::GameObject>& machine) const;
    void park(const eng::Ref<eng::GameObject>& machine, std::string_view field);
    void toggleEngine(const eng::Ref<eng::GameObject>& machine, std::string_view field);
    void setCameraOn(const eng::Ref<eng::GameObject>& machine, std::string_view field);
    void setShowcaseTarget(const eng::Ref<eng::GameObject>& machine, std::string_view field);
    kits::vehicle::VehicleController& vehicleOf(const eng::Ref<eng::GameObject>& machine,
                                                std::string_view field) const;
    kits::vehicle::VehicleCamera& vehicleCamera() const;
    kits::vehicle::ShowcaseCamera& showcaseCamera() const;
    void setMobileController(int index) const;

    eng::GameObject& need(const eng::Ref<eng::GameObject>& object, std::string_view field) const;
    eng::GameObject& needEntry(const std::vector<eng::Ref<eng::GameObject>>& group,
                               std::string_view field, std::size_t entry) const;
    template <class C>
    C& needComponent(const eng::Ref<eng::GameObject>& object, std::string_view field) const;
    [[noreturn]] void fail(const std::string& fault) const;
    std::string where() const;

    bool firstime = true;
};
