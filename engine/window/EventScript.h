#pragma once
// Timed window events for tests: a JSON array of steps, each `"at"` seconds
// of the run's unscaled time and one event, pushed into SDL's own queue when
// their time comes, so they take the same way as a player's:
//   {"at": 0.5, "key down": "W"}          {"at": 2, "key up": "W"}
//   {"at": 1, "mouse down": [x, y]}       {"at": 1, "mouse up": [x, y]}
//   {"at": 1, "mouse move": [x, y]}       (window pixels, from the top-left)
//   {"at": 1, "mouse down": [x, y], "button": "right"}
//   {"at": 1, "pad down": "a"}  {"at": 1, "pad up": "a"}  {"at": 1, "pad axis": "leftx", "value":
//   0.5}
//   {"at": 3, "close": true}              (the window's close button)
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng::window {

class EventScript {
public:
    // Names the file and the step at fault.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static EventScript load(const std::filesystem::path& file);
    static EventScript parse(const std::string& text, const std::string& file);

    // Pushes every step whose time has come (at <= seconds) and was not
    // pushed yet, in file order. Needs a live window.
    void pushDue(double seconds);
    bool done() const { return next_ == steps_.size(); }

    struct Step {
        double at = 0.0;
        std::string kind; // "key down", "mouse move", "close", ...
        std::string name; // a key, mouse button, pad button or axis
        float x = 0.0f;
        float y = 0.0f;
        float value = 0.0f;
    };

private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

} // namespace eng::window
