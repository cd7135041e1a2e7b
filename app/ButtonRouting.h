#pragma once
// Where a named button goes: the air battle's and the hunt's on-screen
// buttons take a press (down) and nothing else; every other name is a
// button of the device's input, held from down to up.
#include <string>

namespace eng {
class InputState;
}

namespace app {

void routeButton(eng::InputState& device, const std::string& button, bool down);

} // namespace app
