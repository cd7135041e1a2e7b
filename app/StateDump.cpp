#include "app/StateDump.h"

#include "engine/app/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/state/GlobalScripts.h"
#include "kits/analytics_sdk/Analytics.h"
#include "kits/vehicle/VehicleController.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <variant>

namespace app {
namespace {

using Json = nlohmann::ordered_json;

Json vec3(const eng::Vec3& v) {
    return Json::array({v.x, v.y, v.z});
}

void addUiState(Json& out, const eng::GameObject& object) {
    if (const auto* text = object.getComponent<eng::Text>()) {
        out["text"] = text->text;
    }
    if (const auto* button = object.getComponent<eng::Button>()) {
        out["interactable"] = button->interactable;
    }
    if (const auto* slider = object.getComponent<eng::Slider>()) {
        out["value"] = slider->value();
    }
}

// What a source plays now and the one-shots it played (its bounded history).
void addAudioState(Json& out, const eng::GameObject& object) {
    if (const auto* source = object.getComponent<eng::AudioSource>()) {
        Json audio;
        audio["playing"] = source->isPlaying();
        audio["clip"] = source->clip.name;
        audio["oneShots"] = source->oneShots();
        out["audio"] = std::move(audio);
    }
}

void addVehicleState(Json& out, const eng::GameObject& object) {
    if (const auto* vehicle = object.getComponent<kits::vehicle::VehicleController>()) {
        Json state;
        state["speed"] = vehicle->speed();
        state["canControl"] = vehicle->canControl();
        state["engineRunning"] = vehicle->engineRunning();
        out["vehicle"] = std::move(state);
    }
}

Json objectState(const eng::GameObject& object) {
    Json out;
    out["path"] = object.path();
    out["active"] = object.activeSelf();
    out["activeInHierarchy"] = object.activeInHierarchy();
    out["position"] = vec3(object.transform().position());
    out["rotation"] = vec3(object.transform().eulerAngles());
    Json components = Json::array();
    for (const auto& component : object.components()) {
        if (!component->destroyPending()) {
            components.push_back(component->typeName());
        }
    }
    out["components"] = std::move(components);
    addUiState(out, object);
    addVehicleState(out, object);
    addAudioState(out, object);
    return out;
}

Json objects(eng::Scene* scene) {
    Json out = Json::array();
    if (scene == nullptr) {
        return out;
    }
    for (const eng::GameObject* object : scene->objectsInOrder()) {
        if (!object->destroyPending()) {
            out.push_back(objectState(*object));
        }
    }
    return out;
}

Json globals() {
    Json out = Json::object();
    GlobalScripts::forEachField([&](std::string_view name, GlobalScripts::FieldValue value) {
        std::visit([&](const auto& v) { out[std::string(name)] = v; }, value);
    });
    return out;
}

Json prefs(const eng::Preferences& store) {
    Json out = Json::object();
    for (const auto& [key, value] : store.entries()) {
        std::visit([&](const auto& v) { out[key] = v; }, value);
    }
    return out;
}

Json analytics() {
    Json out = Json::array();
    for (const std::string& event : kits::analytics_sdk::Analytics::events()) {
        out.push_back(event);
    }
    return out;
}

} // namespace

Json StateDump::capture(eng::Engine& engine) {
    eng::Scene* scene = engine.activeScene();
    const eng::TimeState& time = engine.time();
    Json dump;
    dump["scene"] = scene != nullptr ? Json(scene->name()) : Json(nullptr);
    dump["buildIndex"] = scene != nullptr ? Json(scene->buildIndex()) : Json(nullptr);
    dump["timeScale"] = time.timeScale;
    dump["time"] = time.time;
    dump["unscaledTime"] = time.unscaledTime;
    dump["frame"] = time.frameCount;
    dump["objects"] = objects(scene);
    dump["keptObjects"] = objects(&engine.persistentScene());
    dump["globals"] = globals();
    dump["prefs"] = prefs(engine.prefs());
    dump["analytics"] = analytics();
    dump["eventsNotWritten"] = kits::analytics_sdk::Analytics::eventsNotWritten();
    return dump;
}

void StateDump::write(const Json& dump, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
        // Texts that are not valid UTF-8 are written with replacement characters.
        out << dump.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
        out.flush();
    }
    if (!out) {
        throw std::runtime_error("cannot write the dump to \"" + path +
                                 "\": " + std::strerror(errno));
    }
}

} // namespace app
