/*
 * Reads a raw input axis, querying the device only while shown.
 */
#include "kits/vehicle/DrivingControls.h"

#include "engine/input/Input.h"

namespace kits::vehicle {

float DrivingControls::axis(std::string_view name) const {
    return shown() ? eng::Input::getAxisRaw(name) : 0.0f;
}

} // namespace kits::vehicle
