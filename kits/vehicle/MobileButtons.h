#pragma once
// Stand-in for the vehicle package's on-screen driving controls, on the
// driving canvas: selects how the player steers on a phone (0 touch buttons,
// 1 tilt, 2 steering wheel, 3 joystick) and shows that one's panel.
//
// The package knows the game's driving flag and saved choice only through two
// hooks the scene builder sets:
//   drivingNow()          - whether the player is driving now;
//   storeDriveSetting(i)  - keeps the choice (the game's drive setting).
// While driving, setMobileController selects the index and stores it. While
// not driving (or with drivingNow unset) it acts only for index 0, selecting
// touch buttons and storing nothing; other indices are ignored. An index
// outside 0..3 logs an error and changes nothing.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <array>
#include <functional>

namespace kits::vehicle {

class MobileButtons : public eng::BehaviourOf<MobileButtons> {
public:
    enum Controller { Touch = 0, Tilt, SteeringWheel, Joystick };
    static constexpr int controllerCount = 4;

    std::function<bool()> drivingNow;
    std::function<void(int)> storeDriveSetting;
    // One panel per controller, in index order; unset entries are skipped.
    std::array<eng::Ref<eng::GameObject>, controllerCount> panels;

    void setMobileController(int index);
    int mobileController() const { return selected_; }

    const eng::Operations& operations() const override;

private:
    void select(int index);

    int selected_ = Touch;
};

} // namespace kits::vehicle
