#pragma once
// The state at the end of a run, as JSON: the loaded scene and its objects
// (path, active flags, position, rotation as Euler degrees, components, what UI
// elements show, what an audio source plays, and a vehicle's speed, control
// and engine state), the
// objects kept across loads (`keptObjects`, the same fields), each terrain
// (`terrains`: path, active, resolution, lowest and highest height, SHA-256
// of its heights and of its alphamap), the
// clock, the blackboard, the saved preferences, the analytics events and how
// many of them the events file failed to take.
#include <nlohmann/json.hpp>

#include <string>

namespace eng {
class Engine;
}

namespace app {

class StateDump {
public:
    static nlohmann::ordered_json capture(eng::Engine& engine);
    // Throws std::runtime_error naming the path when it cannot be written.
    static void write(const nlohmann::ordered_json& dump, const std::string& path);
};

} // namespace app
