/*
 * Leads a machine along waypoints with an arrow and fails the level when it hits a wall. start
 * picks a group and schedules Add, which fills waypoints and sets temp, the number loaded; until
 * then neither update nor the trigger callback acts on the route. Reaching a waypoint advances
 * currpoint, which update reads to aim the arrow, until the last one ends the guidance. Trigger
 * and collision callbacks both lead to crash, and checkwall, cleared there, lets it run once.
 * Missing references are logged rather than thrown, so the remaining steps still run.
 */
#include "game/terrain/WayPointSystem.h"

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/machines/RotationHelper.h"
#include "game/state/Activation.h"
#include "game/state/GlobalScripts.h"
#include "game/state/LevelParts.h"
#include "game/state/MissionKinds.h"
#include "kits/vehicle/VehicleController.h"

#include <cstddef>
#include <string_view>

namespace {
constexpr std::string_view WaypointTag = "waypoint";
constexpr std::string_view WallTag = "Wall";
constexpr std::string_view HitAWall = "Hit A Wall   ";
constexpr std::string_view CarBodyName = "Car_Body";
constexpr float AddDelay = 2.0f;
constexpr float FailDelay = 3.0f;

constexpr int NoRoute = -1;

void hideAll(const std::vector<eng::Ref<eng::Transform>>& groups) {
    for (const eng::Ref<eng::Transform>& group : groups) {
        if (eng::Transform* g = group.get()) {
            g->gameObject().setActive(false);
        }
    }
}

void showAll(const std::vector<eng::Ref<eng::GameObject>>& objects, bool shown) {
    for (const eng::Ref<eng::GameObject>& o : objects) {
        setActiveIfAssigned(o, shown);
    }
}
} // namespace

std::string WayPointSystem::where() const {
    return location();
}

// Each kind of fault has its own flag, so one that recurs every frame, such as a missing arrow, is
// logged once per component without silencing the other.
void WayPointSystem::reportOnce(bool& reported, const std::string& fault) {
    if (!reported) {
        reported = true;
        eng::Debug::logError(where() + ": " + fault);
    }
}

void WayPointSystem::start() {
    // A crash blackens these materials in place, and shared ownership can let them outlive the
    // component, so the normal colours are set again at each start.
    paint();
    chooseRoute(GlobalScripts::CurrLevelIndex);
    showAll(Particals, false);
}

// Each material gets its normal colour.
void WayPointSystem::paint() {
    // With 3 Objs and 2 colours, entries 0 and 1 are painted, then i = 2 logs once and stops.
    // Surplus colours are ignored and a null material is skipped.
    for (std::size_t i = 0; i < Objs.size(); ++i) {
        if (i >= objcolor.size()) {
            eng::Debug::logError(where() + ": objcolor has " + std::to_string(objcolor.size()) +
                                 " entries for " + std::to_string(Objs.size()) +
                                 " Objs; the rest keep their colour");
            return;
        }
        if (Objs[i]) {
            Objs[i]->color = objcolor[i];
        }
    }
}

// The flags are tested independently, so with more than one set the last branch that finds its
// group decides ActiveWayPointGroup. A loader without a route leaves the arrow and the groups as
// they are, unlike the other two machines.
void WayPointSystem::chooseRoute(int level) {
    if (Truck) {
        const int entry = MissionKinds::routeEntry(Machine::Truck, level);
        if (entry != NoRoute) {
            useGroup(TruckWaypointGroup, entry, "TruckWaypointGroup");
            hideAll(ExcavatorWayPointGroup);
        } else {
            setActiveIfAssigned(Arrow, false);
            hideAll(TruckWaypointGroup);
        }
    }
    if (Excavator) {
        const int entry = MissionKinds::routeEntry(Machine::Excavator, level);
        if (entry != NoRoute) {
            useGroup(ExcavatorWayPointGroup, entry, "ExcavatorWayPointGroup");
            hideAll(TruckWaypointGroup);
        } else {
            setActiveIfAssigned(Arrow, false);
            hideAll(ExcavatorWayPointGroup);
        }
    }
    if (Loader) {
        const int entry = MissionKinds::routeEntry(Machine::Loader, level);
        if (entry != NoRoute) {
            useGroup(LoaderWayPointGroup, entry, "LoaderWayPointGroup");
        }
    }
}

// The group becomes the route, loaded 2 s later; a missing entry leaves the
// machine without one.
void WayPointSystem::useGroup(const std::vector<eng::Ref<eng::Transform>>& groups, int entry,
                              const char* field) {
    const auto at = static_cast<std::size_t>(entry);
    // A negative entry becomes a huge unsigned index, so this one comparison rejects it as well as
    // an entry past the end.
    eng::Transform* group = at < groups.size() ? groups[at].get() : nullptr;
    if (group == nullptr) {
        eng::Debug::logError(where() + ": " + field + "[" + std::to_string(entry) +
                             "] is missing; level " +
                             std::to_string(GlobalScripts::CurrLevelIndex) + " shows no route");
        return;
    }
    ActiveWayPointGroup = group;
    // Add reads ActiveWayPointGroup when it runs, so the member must still hold the group by then.
    // A missing group returns above and schedules nothing.
    invoke<&WayPointSystem::Add>(AddDelay);
}

void WayPointSystem::Add() {
    eng::Transform* group = ActiveWayPointGroup.get();
    if (group == nullptr) {
        eng::Debug::logError(where() + ": Add has no ActiveWayPointGroup to load");
        return;
    }
    temp = 0;
    const int count = group->childCount();
    for (int i = 0; i < count; ++i) {
        // The list is filled, never grown: with 3 slots and 5 children, i = 3 finds temp equal to
        // the size, logs and stops with 3 loaded.
        if (static_cast<std::size_t>(temp) >= waypoints.size()) {
            eng::Debug::logError(
                where() + ": waypoints has room for " + std::to_string(waypoints.size()) +
                " but '" + group->gameObject().path() + "' has " + std::to_string(count) +
                " waypoints; the route keeps the first " + std::to_string(waypoints.size()));
            break;
        }
        waypoints[static_cast<std::size_t>(temp)] = &group->getChild(i);
        ++temp;
    }
    Looknow = temp > 0;
}

void WayPointSystem::update() {
    // currpoint is public and can be changed from outside, so it is checked against the loaded
    // count; slots from temp onwards may be empty or left from an earlier load.
    if (!Looknow || currpoint < 0 || currpoint >= temp) {
        return;
    }
    eng::GameObject* arrow = Arrow.get();
    if (arrow == nullptr) {
        reportOnce(arrowFaultReported, "Arrow is not assigned; nothing points along the route");
        return;
    }
    if (const eng::Transform* target = waypoints[static_cast<std::size_t>(currpoint)].get()) {
        arrow->transform().lookAt(target->position());
    }
}

// Waypoints count only once this machine's route is loaded, so a machine
// without a route neither takes another's waypoints nor hides its arrow.
void WayPointSystem::onTriggerEnter(eng::Collider& col) {
    eng::GameObject& other = col.gameObject();
    if (other.compareTag(WaypointTag) && temp > 0) {
        reachWaypoint(other);
    }
    if (!other.compareTag(WallTag)) {
        play(metal);
        return;
    }
    if (checkwall) {
        crash(other);
    }
}

// Solid contacts share checkwall with the trigger callback, so a wall reported by both still
// crashes the machine once. Waypoints are counted only in the trigger callback.
void WayPointSystem::onCollisionEnter(eng::Collision& collision) {
    eng::GameObject& other = collision.gameObject();
    if (!other.compareTag(WallTag)) {
        play(metal);
    } else if (checkwall) {
        crash(other);
    }
}

// The route counts waypoints: any one reached moves the arrow on by one.
void WayPointSystem::reachWaypoint(eng::GameObject& point) {
    // With temp at 3, the first two waypoints move currpoint from 0 to 1 to 2; the third finds 2 <
    // 2 false and ends the route with currpoint still at 2.
    if (currpoint < temp - 1) {
        play(checkpoint);
        ++currpoint;
    } else {
        Looknow = false;
        play(checkpoint);
        setActiveIfAssigned(Arrow, false);
    }
    // An inactive waypoint cannot be driven through and counted a second time.
    point.setActive(false);
}

void WayPointSystem::crash(eng::GameObject& hit) {
    // Both callers test the Wall tag first, so a car body without that tag never gets here; the
    // name only adds the wrecking of the car.
    if (hit.name == CarBodyName) {
        wreckCar(hit);
    }
    checkwall = false;
    eng::Debug::log(std::string(HitAWall) + hit.name);
    showAll(Particals, true);
    for (const std::shared_ptr<eng::Material>& m : Objs) {
        if (m) {
            m->color = black;
        }
    }
    play(explotion);
    park();
    // Looked up last, so without an outcome object the effects, paint and parking have still been
    // applied.
    if (LevelOutcome* level = LevelOutcome::current()) {
        level->OnFailAfter(FailDelay);
    } else {
        eng::Debug::logError(where() + ": the scene has no GameManager1 to fail the level");
    }
}

// The traffic car the body belongs to stops and burns.
void WayPointSystem::wreckCar(eng::GameObject& body) {
    // Only the direct parent is searched; a body nested deeper is logged, and the rest of the
    // crash goes on.
    eng::Transform* car = body.transform().parent();
    RotationHelper* helper =
        car != nullptr ? car->gameObject().getComponent<RotationHelper>() : nullptr;
    if (helper == nullptr) {
        eng::Debug::logError(where() + ": '" + body.path() +
                             "' has no parent with a RotationHelper to wreck");
        return;
    }
    helper->Oncollid();
}

// The wrecked machine stops: no control, engine toggled.
void WayPointSystem::park() {
    // The controller is looked up on the root of the hierarchy, so this component may sit on a
    // child of the vehicle.
    eng::GameObject& root = gameObject().root();
    auto* vehicle = root.getComponent<kits::vehicle::VehicleController>();
    if (vehicle == nullptr) {
        eng::Debug::logError(where() + ": '" + root.path() + "' has no VehicleController to park");
        return;
    }
    vehicle->setCanControl(false);
    vehicle->killOrStartEngine();
}

void WayPointSystem::play(const eng::AudioClip& clip) {
    if (eng::AudioSource* source = audiosource1.get()) {
        source->playOneShot(clip);
    } else {
        reportOnce(audioFaultReported, "audiosource1 is not assigned; its clips stay silent");
    }
}

void WayPointSystem::snowclear(int /*temp*/) {
    // Each entry is handled on its own, so a missing first group does not keep the second hidden.
    // No waypoints are loaded here: the arrow shown below turns only once Add has set Looknow.
    for (std::size_t entry : {std::size_t{0}, std::size_t{1}}) {
        eng::Transform* group =
            entry < LoaderWayPointGroup.size() ? LoaderWayPointGroup[entry].get() : nullptr;
        if (group != nullptr) {
            group->gameObject().setActive(true);
        } else {
            eng::Debug::logError(where() + ": snowclear: LoaderWayPointGroup[" +
                                 std::to_string(entry) + "] is missing");
        }
    }
    setActiveIfAssigned(Arrow, true);
}

const eng::Operations& WayPointSystem::operations() const {
    using Self = WayPointSystem;
    // Built on the first call and shared by all instances.
    static const eng::Operations table{
        eng::operation<&Self::Add>(),
        eng::operation<&Self::snowclear>(),
    };
    return table;
}
