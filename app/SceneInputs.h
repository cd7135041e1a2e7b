#pragma once
// The input names a scene reads: every behaviour the scene was built with
// (on shown and hidden objects alike) that reads named input declares its
// names in its class, and this collects them with the input each is read
// from. A script's `axis` and `button` steps are checked against them, and
// `snowbound scenes --inputs` lists them.
//
// A `button` step holds its name on the device as a key, so a key read by
// name (the pause key, the pointer's button) counts as a button there too.
// The flight kit's steering axes are not listed: the air battle's plane is
// flown by its own script (the kit's controller does not fly it), and no step
// reaches them.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Scene;
}

namespace app {

class SceneInputs {
public:
    enum class Kind : std::uint8_t { Axis, Button, Key };
    // Where the name is read: the device's input, the on-screen touch
    // controls, the hunting controls or the flight kit's buttons.
    enum class Source : std::uint8_t { Device, TouchControls, HuntingControls, FlightControls };

    struct Name {
        Kind kind;
        Source source;
        std::string name;
        friend auto operator<=>(const Name&, const Name&) = default;
    };

    static SceneInputs of(eng::Scene& scene);

    // In order of kind, source and name, each once.
    const std::vector<Name>& names() const { return names_; }
    bool readsAxis(std::string_view name) const;
    // A button or a key of that name.
    bool readsButton(std::string_view name) const;
    // The names of one kind, each once, in order.
    std::vector<std::string> namesOf(Kind kind) const;

    // `"a", "b"` as messages and listings show names; "none" for no names.
    static std::string quoted(const std::vector<std::string>& names);
    static std::string_view describe(Kind kind);     // "axis", "button", "key"
    static std::string_view describe(Source source); // "device", "touch controls", ...

private:
    template <class Names> void add(Kind kind, Source source, const Names& names);
    bool reads(Kind kind, std::string_view name) const;

    std::vector<Name> names_;
};

} // namespace app
