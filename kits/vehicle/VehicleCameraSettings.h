#pragma once
// Per-machine settings of the vehicle camera: how far behind and how high
// above the machine the third-person camera sits.
#include "engine/core/Component.h"

namespace kits::vehicle {

class VehicleCameraSettings : public eng::ComponentOf<VehicleCameraSettings> {
public:
    float distance = 10.0f;
    float height = 3.0f;
};

} // namespace kits::vehicle
