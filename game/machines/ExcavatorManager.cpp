/*
 * Readies the machines, cameras and controls for one level and switches them while it is played.
 * awake copies the level index and hides the machines; start then picks a set-up by mission. That
 * set-up has to fill currentplayer before it switches mode, because the buttons, the minimap and
 * the level end all go by that reference. Mode changes pass through switchMode, which publishes
 * the driving flag in GlobalScripts. A missing reference is thrown as an error naming the field:
 * awake and start catch it step by step, while calls made later let it through to their caller.
 */
#include "game/machines/ExcavatorManager.h"

#include "engine/log/Log.h"
#include "game/machines/FreeLookCam1.h"
#include "game/state/Activation.h"
#include "game/state/GlobalScripts.h"
#include "game/state/MissionKinds.h"
#include "kits/minimap/MinimapController.h"
#include "kits/vehicle/MobileButtons.h"
#include "kits/vehicle/ShowcaseCamera.h"
#include "kits/vehicle/VehicleCamera.h"
#include "kits/vehicle/VehicleCameraSettings.h"
#include "kits/vehicle/VehicleController.h"

#include <iterator>

namespace {
using kits::vehicle::MobileButtons;
using kits::vehicle::ShowcaseCamera;
using kits::vehicle::VehicleCamera;
using kits::vehicle::VehicleCameraSettings;
using kits::vehicle::VehicleController;

constexpr float CamPositionDelay = 2.0f;
constexpr float TouchHintSeconds = 6.0f;
constexpr float LevelEndBrake = 20000.0f;
constexpr float DumpSiteBrake = 2000.0f;
constexpr int TouchButtons = MobileButtons::Touch;
constexpr int SteeringWheel = MobileButtons::SteeringWheel;

// Where the vehicle camera orbits at the first and the second loading.
struct Orbit {
    float x;
    float y;
};
// Indexed by the loading round counted from 0, so round 0 orbits at (173, 4) and round 1 at (222,
// 21); a round past the end leaves the camera alone.
constexpr Orbit LoadingOrbits[] = {{173.0f, 4.0f}, {222.0f, 21.0f}};

// Its world position first, then its world rotation.
void place(eng::GameObject& machine, const eng::Transform& pose) {
    machine.transform().setPosition(pose.position());
    machine.transform().setRotation(pose.rotation());
}

// Runs one step of the level start; a fault of the scene is reported and the
// next step still runs.
template <class Step> void reportingFaults(Step&& step) {
    // Only missing references are caught; any other exception passes on. What the step did before
    // the fault is kept, and the rest of that step is skipped.
    try {
        step();
    } catch (const eng::MissingReferenceError& fault) {
        eng::Debug::logError(fault.what());
    }
}
} // namespace

// --- references ---------------------------------------------------------------

std::string ExcavatorManager::where() const {
    return location();
}

void ExcavatorManager::fail(const std::string& fault) const {
    throw eng::MissingReferenceError(where() + ": " + fault);
}

eng::GameObject& ExcavatorManager::need(const eng::Ref<eng::GameObject>& object,
                                        std::string_view field) const {
    eng::GameObject* found = object.get();
    if (found == nullptr) {
        fail(std::string(field) + " is not assigned");
    }
    return *found;
}

// An index past the end and an empty entry give different errors, since one means a list that is
// too short and the other a slot left unset, reported for example as TruckObjs[1].
eng::GameObject& ExcavatorManager::needEntry(const std::vector<eng::Ref<eng::GameObject>>& group,
                                             std::string_view field, std::size_t entry) const {
    const std::string name = std::string(field) + "[" + std::to_string(entry) + "]";
    if (entry >= group.size()) {
        fail(name + " does not exist (" + std::string(field) + " holds " +
             std::to_string(group.size()) + ")");
    }
    return need(group[entry], name);
}

// Goes through need first, so an unset object and an object lacking the component give different
// errors; the second also carries the object's path.
template <class C>
C& ExcavatorManager::needComponent(const eng::Ref<eng::GameObject>& object,
                                   std::string_view field) const {
    eng::GameObject& holder = need(object, field);
    C* component = holder.getComponent<C>();
    if (component == nullptr) {
        fail(std::string(field) + " ('" + holder.path() + "') has no " +
             std::string(eng::typeNameOf<C>()));
    }
    return *component;
}

VehicleController& ExcavatorManager::vehicleOf(const eng::Ref<eng::GameObject>& machine,
                                               std::string_view field) const {
    return needComponent<VehicleController>(machine, field);
}

VehicleCamera& ExcavatorManager::vehicleCamera() const {
    return needComponent<VehicleCamera>(DrivoCmara, "DrivoCmara");
}

ShowcaseCamera& ExcavatorManager::showcaseCamera() const {
    return needComponent<ShowcaseCamera>(DrivoCmara, "DrivoCmara");
}

void ExcavatorManager::setMobileController(int index) const {
    needComponent<MobileButtons>(DrivoCanvas, "DrivoCanvas").setMobileController(index);
}

// Never true for an unset machine: an unset Loader is not the driven one.
bool ExcavatorManager::drives(const eng::Ref<eng::GameObject>& machine) const {
    const eng::GameObject* m = machine.get();
    return m != nullptr && currentplayer.get() == m;
}

void ExcavatorManager::park(const eng::Ref<eng::GameObject>& machine, std::string_view field) {
    vehicleOf(machine, field).setCanControl(false);
}

void ExcavatorManager::toggleEngine(const eng::Ref<eng::GameObject>& machine,
                                    std::string_view field) {
    vehicleOf(machine, field).killOrStartEngine();
}

void ExcavatorManager::setShowcaseTarget(const eng::Ref<eng::GameObject>& machine,
                                         std::string_view field) {
    showcaseCamera().target = &need(machine, field).transform();
}

void ExcavatorManager::setCameraOn(const eng::Ref<eng::GameObject>& machine,
                                   std::string_view field) {
    vehicleCamera().setTarget(need(machine, field));
    setShowcaseTarget(machine, field);
}

// --- level start ----------------------------------------------------------------

void ExcavatorManager::awake() {
    // Stays true until the first switch into an operating mode; alignOrbitRig passes it on to
    // choose which heading the rig takes.
    firstime = true;
    Currlevel = GlobalScripts::CurrLevelIndex;
    reportingFaults([this] {
        need(Excavator, "Excavator").setActive(false);
        need(truck, "truck").setActive(false);
    });
    setActiveIfAssigned(Loader, false);
}

void ExcavatorManager::start() {
    // Each step has its own guard, so a fault in the level set-up still lets the minimap and the
    // hint run. The order counts: bindMinimap reads the currentplayer that setUpLevel chooses.
    reportingFaults([this] { setUpLevel(); });
    reportingFaults([this] { bindMinimap(); });
    // need runs before the routine begins, so an unset TuchText is reported here at once and not 6
    // s later.
    reportingFaults([this] { startRoutine(Tuchtextoff(&need(TuchText, "TuchText"))); });
}

// A level with no snow mission sets up no machine. The second loading parks
// the excavator too and keeps its camera distance.
void ExcavatorManager::setUpLevel() {
    const bool secondRound = MissionKinds::round(Currlevel) == 1;
    switch (MissionKinds::of(Currlevel)) {
    case Mission::DriveTruck:
        setUpDriveToSite();
        break;
    case Mission::DriveExcavator:
        setUpExcavatorDrive();
        break;
    case Mission::Loading:
        setUpLoading(secondRound, !secondRound);
        break;
    case Mission::Dumping:
        setUpTruckDrive();
        break;
    case Mission::RoadClearing:
        setUpRoadClearing();
        break;
    case Mission::None:
        return;
    }
    // A fault in the set-up or in the placement leaves this method at once, so machines not yet
    // placed keep their pose and the delayed camera move below is not scheduled.
    placeMachines();
    if (MissionKinds::is(Currlevel, Mission::Loading)) {
        invoke<&ExcavatorManager::setcamposition>(CamPositionDelay);
    }
}

void ExcavatorManager::setUpDriveToSite() {
    need(Excavator, "Excavator").setActive(true);
    // Must precede OnDrivo: showDriveButtons compares each machine with currentplayer to choose
    // which button to show.
    currentplayer = truck;
    need(truck, "truck").setActive(true);
    park(Excavator, "Excavator");
    setCameraOn(truck, "truck");
    OnDrivo();
    // OnDrivo has just shown this button because the truck is the driven machine, so hiding it any
    // earlier would be undone.
    need(TruckUIbtn, "TruckUIbtn").setActive(false);
}

void ExcavatorManager::setUpExcavatorDrive() {
    need(truck, "truck").setActive(true);
    need(Excavator, "Excavator").setActive(true);
    currentplayer = Excavator;
    vehicleCamera().setTarget(need(Excavator, "Excavator"));
    toggleEngine(truck, "truck");
    park(truck, "truck");
    setShowcaseTarget(Excavator, "Excavator");
    OnDrivo();
}

void ExcavatorManager::setUpLoading(bool parkExcavator, bool nearerCamera) {
    need(ElevatorControls, "ElevatorControls").setActive(true);
    need(truck, "truck").setActive(true);
    need(Excavator, "Excavator").setActive(true);
    currentplayer = Excavator;
    vehicleCamera().setTarget(need(Excavator, "Excavator"));
    vehicleOf(truck, "truck").maxEngineSoundVolume = 0.0f;
    toggleEngine(truck, "truck");
    if (parkExcavator) {
        park(Excavator, "Excavator");
    }
    park(truck, "truck");
    if (nearerCamera) {
        needComponent<VehicleCameraSettings>(Excavator, "Excavator").distance = 15.0f;
    }
    setShowcaseTarget(Excavator, "Excavator");
    // Begins in an operating mode, unlike the other set-ups, which call OnDrivo. This switch
    // already clears firstime.
    OnExcavator();
}

void ExcavatorManager::setUpTruckDrive() {
    need(Excavator, "Excavator").setActive(true);
    need(truck, "truck").setActive(true);
    currentplayer = truck;
    vehicleCamera().setTarget(need(truck, "truck"));
    VehicleController& driven = vehicleOf(truck, "truck");
    driven.maxspeed = 20.0f;
    driven.brakeTorque = 1000.0f;
    park(Excavator, "Excavator");
    setShowcaseTarget(truck, "truck");
    OnDrivo();
    need(TruckUIbtn, "TruckUIbtn").setActive(false);
}

// Without a Loader the steps that touch it are skipped.
void ExcavatorManager::setUpRoadClearing() {
    need(Excavator, "Excavator").setActive(true);
    need(truck, "truck").setActive(true);
    // Without a Loader this leaves currentplayer empty: no branch of showDriveButtons applies, and
    // bindMinimap then reports currentplayer as not assigned.
    currentplayer = Loader;
    setActiveIfAssigned(Loader, true);
    park(Excavator, "Excavator");
    park(truck, "truck");
    if (Loader) {
        setCameraOn(Loader, "Loader");
        vehicleOf(Loader, "Loader").maxspeed = 10.0f;
        auto& view = needComponent<VehicleCameraSettings>(Loader, "Loader");
        view.distance = 7.5f;
        view.height = 5.4f;
    }
    vehicleCamera().tpsPitchAngle = 38.0f;
    OnDrivo();
    need(TruckUIbtn, "TruckUIbtn").setActive(false);
}

void ExcavatorManager::placeMachines() {
    const std::string entry = "Levels[" + std::to_string(Currlevel) + "]";
    // The sign is tested before the cast, because a negative int would turn into a huge size_t.
    // With nine entries, indexes 0 to 8 pass and 9 fails.
    if (Currlevel < 0 || static_cast<std::size_t>(Currlevel) >= Levels.size()) {
        fail(entry + " does not exist (Levels holds " + std::to_string(Levels.size()) +
             "); the machines stay where the scene put them");
    }
    const Positions& poses = Levels[static_cast<std::size_t>(Currlevel)];
    // Called only for a pose whose flag is set, so a level may leave its unused poses unassigned.
    // The error names the full path, such as Levels[3].TruckPosition.
    const auto poseOf = [&](const eng::Ref<eng::Transform>& pose,
                            std::string_view field) -> const eng::Transform& {
        const eng::Transform* found = pose.get();
        if (found == nullptr) {
            fail(entry + "." + std::string(field) + " is not assigned");
        }
        return *found;
    };
    if (poses.UsingTruckPosition) {
        place(need(truck, "truck"), poseOf(poses.TruckPosition, "TruckPosition"));
    }
    if (poses.UsingExcavatorPosition) {
        place(need(Excavator, "Excavator"), poseOf(poses.ExcavatorPosition, "ExcavatorPosition"));
    }
    // The loader moves at a road-clearing level only: its flag is ignored elsewhere, and an unset
    // Loader is skipped without an error.
    if (MissionKinds::is(Currlevel, Mission::RoadClearing) && poses.UsingWheelLoaderPosition &&
        Loader) {
        place(*Loader, poseOf(poses.WheelLoaderPosition, "WheelLoaderPosition"));
    }
}

void ExcavatorManager::bindMinimap() {
    auto& minimap = needComponent<kits::minimap::MinimapController>(MiniMap, "MiniMap");
    minimap.setPlayer(need(currentplayer, "currentplayer").transform());
}

// The reference is taken by value so that the suspended coroutine holds its own copy through the
// wait.
eng::Routine ExcavatorManager::Tuchtextoff(eng::Ref<eng::GameObject> temp) {
    co_await eng::WaitForSeconds{TouchHintSeconds};
    setActiveIfAssigned(temp, false);
}

// --- mode switches ----------------------------------------------------------------

void ExcavatorManager::OnDrivo() {
    switchMode(Mode::Drivo);
}

void ExcavatorManager::OnExcavator() {
    switchMode(Mode::Excavator);
}

void ExcavatorManager::OnTruck() {
    switchMode(Mode::Truck);
}

void ExcavatorManager::OnLoader() {
    switchMode(Mode::Loader);
}

// The rig is aligned before firstime is cleared, since alignOrbitRig still reads it. Driving mode
// returns early and leaves firstime as it was, so a level begun with OnDrivo still takes the
// machine's heading if its first operating mode is Truck or Loader. Excavator mode aligns no rig,
// yet clears firstime too.
void ExcavatorManager::switchMode(Mode mode) {
    GlobalScripts::OnDrivo = mode == Mode::Drivo;
    showGroups(mode);
    if (mode == Mode::Drivo) {
        showDriveButtons();
        // Tilt and joystick steering keep whatever input is shown.
        if (GlobalScripts::DriveSetting == TouchButtons ||
            GlobalScripts::DriveSetting == SteeringWheel) {
            setMobileController(GlobalScripts::DriveSetting);
        }
        return;
    }
    showBackToDriveButton();
    setMobileController(TouchButtons);
    if (mode == Mode::Truck) {
        alignOrbitRig(TruckObjs, "TruckObjs", 1, need(truck, "truck"));
    } else if (mode == Mode::Loader && Loader) {
        alignOrbitRig(LoaderObjs, "LoaderObjs", 0, *Loader);
    }
    firstime = false;
}

// Hides the old mode and shows the new one in a single pass, setting each object by whether its
// list belongs to the mode. Lists are handled in the order written, so an object entered in two of
// them ends as the later list says.
void ExcavatorManager::showGroups(Mode mode) {
    const struct {
        const std::vector<eng::Ref<eng::GameObject>>& objects;
        std::string_view field;
        Mode shownIn;
    } groups[] = {{DrivoObjs, "DrivoObjs", Mode::Drivo},
                  {ExcavatorObjs, "ExcavatorObjs", Mode::Excavator},
                  {TruckObjs, "TruckObjs", Mode::Truck},
                  {LoaderObjs, "LoaderObjs", Mode::Loader}};
    for (const auto& group : groups) {
        for (std::size_t i = 0; i < group.objects.size(); ++i) {
            needEntry(group.objects, group.field, i).setActive(group.shownIn == mode);
        }
    }
}

// Offers the switch into the driven machine's operating mode.
void ExcavatorManager::showDriveButtons() {
    // With no driven machine none of the three blocks applies, and the buttons stay as they are.
    if (drives(Excavator)) {
        need(DrivoUIbtn, "DrivoUIbtn").setActive(false);
        need(ExcavatorUIbtn, "ExcavatorUIbtn").setActive(true);
        need(TruckUIbtn, "TruckUIbtn").setActive(false);
        setActiveIfAssigned(LoaderUIbtn, false);
    }
    if (drives(truck)) {
        need(DrivoUIbtn, "DrivoUIbtn").setActive(false);
        need(TruckUIbtn, "TruckUIbtn").setActive(true);
        need(ExcavatorUIbtn, "ExcavatorUIbtn").setActive(false);
        setActiveIfAssigned(LoaderUIbtn, false);
    }
    if (drives(Loader)) {
        need(DrivoUIbtn, "DrivoUIbtn").setActive(false);
        setActiveIfAssigned(LoaderUIbtn, true);
        need(TruckUIbtn, "TruckUIbtn").setActive(false);
        need(ExcavatorUIbtn, "ExcavatorUIbtn").setActive(false);
    }
}

// Does nothing while currentplayer is unset or is some other object. The result is the same for
// all three machines: only the way back to driving is offered.
void ExcavatorManager::showBackToDriveButton() {
    if (!drives(Excavator) && !drives(truck) && !drives(Loader)) {
        return;
    }
    need(DrivoUIbtn, "DrivoUIbtn").setActive(true);
    need(ExcavatorUIbtn, "ExcavatorUIbtn").setActive(false);
    need(TruckUIbtn, "TruckUIbtn").setActive(false);
    setActiveIfAssigned(LoaderUIbtn, false);
}

// The first switch into an operating mode points the orbit rig along the
// machine's heading; every later one keeps the heading of the rig's Target2.
void ExcavatorManager::alignOrbitRig(const std::vector<eng::Ref<eng::GameObject>>& group,
                                     std::string_view field, std::size_t entry,
                                     const eng::GameObject& machine) {
    eng::GameObject& holder = needEntry(group, field, entry);
    auto* rig = holder.getComponent<FreeLookCam1>();
    if (rig == nullptr) {
        fail(std::string(field) + "[" + std::to_string(entry) + "] ('" + holder.path() +
             "') has no FreeLookCam1");
    }
    rig->SetTruckRotation(machine, firstime);
}

// Switches on entries 2 and 3 of DrivoObjs, so that list needs at least four entries once both
// conditions hold; a shorter one raises the error from needEntry.
void ExcavatorManager::CheckDrivo() {
    if (GlobalScripts::OnDrivo && GlobalScripts::DriveSetting == TouchButtons) {
        needEntry(DrivoObjs, "DrivoObjs", 2).setActive(true);
        needEntry(DrivoObjs, "DrivoObjs", 3).setActive(true);
    }
}

// --- level ends -------------------------------------------------------------------

void ExcavatorManager::setcamposition() {
    // The level is read from GlobalScripts at the time of the call, which is 2 s after the set-up
    // when it comes from invoke, and not from the copy made in awake.
    const int level = GlobalScripts::CurrLevelIndex;
    const int round = MissionKinds::round(level);
    if (MissionKinds::is(level, Mission::Loading) && round < std::ssize(LoadingOrbits)) {
        const Orbit& orbit = LoadingOrbits[round];
        vehicleCamera().setOrbitPosition(orbit.x, orbit.y);
    }
}

// The driven machine stops for good and the showcase camera circles it.
void ExcavatorManager::LevelSuccess() {
    if (!MissionKinds::endsAtCheckpoint(Currlevel)) {
        return;
    }
    // This lookup fails on an unset currentplayer before anything has been changed.
    vehicleOf(currentplayer, "currentplayer").brakeInput = LevelEndBrake;
    park(currentplayer, "currentplayer");
    ShowcaseCamera& showcase = showcaseCamera();
    showcase.setEnabled(true);
    vehicleCamera().changeCamera(VehicleCamera::Wheel);
    showcase.setEnabled(true);
    toggleEngine(currentplayer, "currentplayer");
    vehicleCamera().removeTarget();
}

void ExcavatorManager::LevelfourSuccessPosition() {
    // SuccessCondition has to be true already when the call comes; otherwise nothing happens. This
    // method accepts the first dumping level, the next one the second.
    if (MissionKinds::isFirst(Currlevel, Mission::Dumping) && GlobalScripts::SuccessCondition) {
        succeedAt(levelfourSuccessPosition, "levelfourSuccessPosition");
    }
}

void ExcavatorManager::LevelEightSuccessPosition() {
    if (MissionKinds::isSecond(Currlevel, Mission::Dumping) && GlobalScripts::SuccessCondition) {
        succeedAt(levelEightSuccessPosition, "levelEightSuccessPosition");
    }
}

// The truck stands at the dump site in dump-bed mode, with no way back to driving.
void ExcavatorManager::succeedAt(const eng::Ref<eng::Transform>& pose, std::string_view poseField) {
    // Checked before anything moves, so a missing pose leaves the truck, the mode and the camera
    // untouched.
    const eng::Transform* site = pose.get();
    if (site == nullptr) {
        fail(std::string(poseField) + " is not assigned");
    }
    // The move precedes OnTruck because the first switch into an operating mode reads the truck's
    // heading for the orbit rig; the other way round the rig would take the heading from before
    // the move.
    place(need(truck, "truck"), *site);
    OnTruck();
    vehicleOf(truck, "truck").brakeInput = DumpSiteBrake;
    park(truck, "truck");
    // OnTruck shows this button when the truck is the driven machine, so it is hidden afterwards.
    need(DrivoUIbtn, "DrivoUIbtn").setActive(false);
    vehicleCamera().changeCamera(VehicleCamera::Wheel);
}

const eng::Operations& ExcavatorManager::operations() const {
    using Self = ExcavatorManager;
    // Built on the first call and shared by every instance, so the returned reference does not
    // depend on this object's lifetime.
    static const eng::Operations table{
        eng::operation<&Self::OnDrivo>(),
        eng::operation<&Self::OnExcavator>(),
        eng::operation<&Self::OnTruck>(),
        eng::operation<&Self::OnLoader>(),
        eng::operation<&Self::CheckDrivo>(),
        eng::operation<&Self::LevelSuccess>(),
        eng::operation<&Self::LevelfourSuccessPosition>(),
        eng::operation<&Self::LevelEightSuccessPosition>(),
        eng::operation<&Self::setcamposition>(),
    };
    return table;
}
