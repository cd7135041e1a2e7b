/*
 * Finds out which named inputs a scene takes by testing each behaviour's class at run time and
 * copying the names that class declares into one list. The static of() does all the filling, then
 * sorts the list and drops repeats. The queries merely scan that finished list, so none of them
 * touches the scene again. Other code leans on the sorted order: the scene listing groups
 * neighbours of equal kind and source into one line.
 */
#include "app/SceneInputs.h"

#include "app/Printable.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "game/aircombat/DAVUVA_PLANE_SCRIPT.h"
#include "game/aircombat/GameUI.h"
#include "game/hunting/FPSInputControllerMobile.h"
#include "game/machines/FreeLookCam.h"
#include "game/machines/FreeLookCam1.h"
#include "game/terrain/DrawOnMesh.h"
#include "kits/flightkit/FlightControls.h"
#include "kits/flightkit/FlightPlayerController.h"
#include "kits/vehicle/VehicleController.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <set>

namespace app {

using Kind = SceneInputs::Kind;
using Source = SceneInputs::Source;

// Works for whatever the classes declare their names in, as long as it can be looped over and its
// elements convert to a string_view. Each name is copied into a std::string, so the list owns its
// text.
template <class Names> void SceneInputs::add(Kind kind, Source source, const Names& names) {
    for (const std::string_view name : names) {
        names_.push_back(Name{kind, source, std::string(name)});
    }
}

// Each reader of named input, with the names its class declares.
SceneInputs SceneInputs::of(eng::Scene& scene) {
    using kits::vehicle::VehicleController;
    SceneInputs inputs;
    for (eng::Behaviour* behaviour : scene.behavioursInOrder()) {
        // The first class that matches decides, and the rest of the chain is skipped. A class
        // derived from another one tested here must therefore come before its base.
        if (dynamic_cast<VehicleController*>(behaviour) != nullptr) {
            inputs.add(Kind::Axis, Source::Device,
                       std::array{VehicleController::throttleAxis, VehicleController::steerAxis,
                                  VehicleController::brakeAxis});
        } else if (dynamic_cast<FreeLookCam1*>(behaviour) != nullptr) {
            inputs.add(Kind::Axis, Source::TouchControls, FreeLookCam1::axesRead);
        } else if (dynamic_cast<FreeLookCam*>(behaviour) != nullptr) {
            inputs.add(Kind::Axis, Source::TouchControls, FreeLookCam::axesRead);
        } else if (dynamic_cast<FPSInputControllerMobile*>(behaviour) != nullptr) {
            inputs.add(Kind::Axis, Source::HuntingControls, FPSInputControllerMobile::axesRead);
            // One behaviour may add several kinds and sources. A name declared for both the
            // hunting controls and the device stays as two entries, since the source is part of
            // what makes entries equal.
            inputs.add(Kind::Button, Source::HuntingControls,
                       FPSInputControllerMobile::buttonsRead);
            inputs.add(Kind::Button, Source::Device, FPSInputControllerMobile::deviceButtonsRead);
        } else if (dynamic_cast<DAVUVA_PLANE_SCRIPT*>(behaviour) != nullptr) {
            inputs.add(Kind::Axis, Source::Device, DAVUVA_PLANE_SCRIPT::axesRead);
            inputs.add(Kind::Button, Source::Device, DAVUVA_PLANE_SCRIPT::buttonsRead);
        } else if (dynamic_cast<kits::flightkit::FlightPlayerController*>(behaviour) != nullptr) {
            inputs.add(Kind::Button, Source::FlightControls,
                       kits::flightkit::FlightControls::buttonNames);
        } else if (dynamic_cast<GameUI*>(behaviour) != nullptr) {
            // A single name is wrapped in an array so that add() can loop over it.
            inputs.add(Kind::Key, Source::Device, std::array{GameUI::PauseKey});
        } else if (dynamic_cast<DrawOnMesh*>(behaviour) != nullptr) {
            inputs.add(Kind::Key, Source::Device, std::array{DrawOnMesh::PaintKey});
        }
    }
    // std::unique drops equal neighbours and nothing else, so the sort has to come first. Two
    // vehicle controllers add the same three axes twice; after both steps each is listed once.
    std::sort(inputs.names_.begin(), inputs.names_.end());
    inputs.names_.erase(std::unique(inputs.names_.begin(), inputs.names_.end()),
                        inputs.names_.end());
    return inputs;
}

bool SceneInputs::reads(Kind kind, std::string_view name) const {
    // The source is left out of the comparison: a name counts whichever input it is read from.
    return std::any_of(names_.begin(), names_.end(),
                       [&](const Name& n) { return n.kind == kind && n.name == name; });
}

bool SceneInputs::readsAxis(std::string_view name) const {
    return reads(Kind::Axis, name);
}

bool SceneInputs::readsButton(std::string_view name) const {
    return reads(Kind::Button, name) || reads(Kind::Key, name);
}

std::vector<std::string> SceneInputs::namesOf(Kind kind) const {
    // The list may hold one name under two sources. The set ignores the source, so such a name
    // comes out once, and it sorts by name alone across sources.
    std::set<std::string> unique;
    for (const Name& n : names_) {
        if (n.kind == kind) {
            unique.insert(n.name);
        }
    }
    return {unique.begin(), unique.end()};
}

std::string SceneInputs::quoted(const std::vector<std::string>& names) {
    if (names.empty()) {
        return "none";
    }
    std::vector<std::string> out;
    for (const std::string& name : names) {
        out.push_back("\"" + printable(name) + "\"");
    }
    return fmt::format("{}", fmt::join(out, ", "));
}

std::string_view SceneInputs::describe(Kind kind) {
    switch (kind) {
    case Kind::Axis:
        return "axis";
    case Kind::Button:
        return "button";
    case Kind::Key:
        return "key";
    }
    // Reached for a value outside the enumerators. Having no default case lets the compiler warn
    // when a new kind is not handled above.
    return "input";
}

std::string_view SceneInputs::describe(Source source) {
    switch (source) {
    case Source::Device:
        return "device";
    case Source::TouchControls:
        return "touch controls";
    case Source::HuntingControls:
        return "hunting controls";
    case Source::FlightControls:
        return "flight controls";
    }
    // As for the kinds: this catches a value outside the enumerators, and a new source needs its
    // own case.
    return "input";
}

} // namespace app
