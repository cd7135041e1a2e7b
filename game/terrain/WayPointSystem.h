#pragma once
// The road-clearing route of a driving machine (truck, excavator or wheel
// loader). At start it picks the route group of the current level for the
// machine it sits on (or hides the arrow when the level has none); 2 s later
// ("Add") it loads the group's waypoints and turns the guidance arrow toward
// the current one each frame. Driving through a waypoint ticks it off; the
// first wall it hits wrecks the machine: crash effects, black paint, the
// vehicle parked with its engine toggled, and the level failed 3 s later. A
// traffic car's body ("Car_Body") counts as a wall and is wrecked too.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

#include <memory>
#include <string>
#include <vector>

class WayPointSystem : public eng::BehaviourOf<WayPointSystem> {
public:
    eng::Ref<eng::GameObject> Arrow;
    std::vector<eng::Ref<eng::Transform>> TruckWaypointGroup;     // entries 0..3
    std::vector<eng::Ref<eng::Transform>> ExcavatorWayPointGroup; // entries 0..1
    std::vector<eng::Ref<eng::Transform>> LoaderWayPointGroup;    // entries 0..1
    eng::Ref<eng::Transform> ActiveWayPointGroup;    // its direct children are the route
    std::vector<eng::Ref<eng::Transform>> waypoints; // room for every waypoint of the route
    int currpoint = 0;

    eng::Ref<eng::AudioSource> audiosource1;
    eng::AudioClip checkpoint; // a waypoint reached
    eng::AudioClip explotion;  // the wall crash
    eng::AudioClip metal;      // any other contact

    bool Truck = false;
    bool Excavator = false;
    bool Loader = false;

    std::vector<eng::Ref<eng::GameObject>> Particals; // crash effects
    std::vector<std::shared_ptr<eng::Material>> Objs; // the machine's paint
    eng::Color black{0, 0, 0, 1};
    std::vector<eng::Color> objcolor; // normal paint of each Objs entry

    void start() override;
    void update() override;
    void onTriggerEnter(eng::Collider& col) override;
    void onCollisionEnter(eng::Collision& collision) override;

    void Add();
    // Shows the loader's two route groups and the arrow; the argument is unused.
    void snowclear(int temp);

    bool following() const { return Looknow; }
    int loaded() const { return temp; }
    bool crashed() const { return !checkwall; }

    const eng::Operations& operations() const override;

private:
    void chooseRoute(int level);
    void useGroup(const std::vector<eng::Ref<eng::Transform>>& groups, int entry,
                  const char* field);
    void reachWaypoint(eng::GameObject& point);
    void crash(eng::GameObject& hit);
    void wreckCar(eng::GameObject& body);
    void park();
    void paint();
    void play(const eng::AudioClip& clip);
    void reportOnce(bool& reported, const std::string& fault);
    std::string where() const;

    bool Looknow = false;
    int temp = 0;
    bool checkwall = true;
    bool arrowFaultReported = false;
    bool audioFaultReported = false;
};
