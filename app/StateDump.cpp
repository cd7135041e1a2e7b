/*
 * Builds one JSON picture of a running engine and writes it to disk, so a run can be inspected or
 * compared from outside. StateDump::capture asks a helper for each section: some walk the active
 * scene in its own order, others read stores reached without a scene, such as the global fields,
 * analytics events, ad requests and the last GUI draw list. The JSON type keeps keys in insertion
 * order, so the order of assignments is the order in the output. The result owns copies of its
 * values, so StateDump::write can run later without the engine.
 */
#include "app/StateDump.h"

#include "app/HuntingDump.h"
#include "engine/anim/Animator.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/gui/GUI.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/aircombat/GameManager.h"
#include "game/aircombat/GameUI.h"
#include "game/state/GlobalScripts.h"
#include "kits/ads_sdk/AdsSdk.h"
#include "kits/analytics_sdk/Analytics.h"
#include "kits/vehicle/VehicleController.h"

#include <fmt/format.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <span>
#include <stdexcept>
#include <variant>

namespace app {
namespace {

using Json = nlohmann::ordered_json;

// The floats are widened to double, so 0.1f is printed as 0.10000000149011612. A NaN or infinite
// coordinate comes out as null, because JSON has no number for it.
Json vec3(const eng::Vec3& v) {
    return Json::array({v.x, v.y, v.z});
}

// Writes its keys straight into the object's own entry instead of a nested one. A key is there
// only if the component is, so a missing "text" means no Text component, while an empty string
// means a Text showing nothing.
void addUiState(Json& out, const eng::GameObject& object) {
    if (const auto* text = object.getComponent<eng::Text>()) {
        out["text"] = text->text;
        out["textEnabled"] = text->enabled();
    }
    if (const auto* button = object.getComponent<eng::Button>()) {
        out["interactable"] = button->interactable;
    }
    if (const auto* slider = object.getComponent<eng::Slider>()) {
        out["value"] = slider->value();
    }
}

// What a source plays now, how loud and how high, and the one-shots it
// played (its bounded history).
Json audioState(const eng::AudioSource& source) {
    Json audio;
    audio["playing"] = source.isPlaying();
    audio["clip"] = source.clip.name;
    audio["volume"] = source.volume;
    audio["pitch"] = source.pitch;
    audio["oneShots"] = source.oneShots();
    return audio;
}

// The object's first source as `audio`; any further ones, in order, as `moreAudio`.
void addAudioState(Json& out, const eng::GameObject& object) {
    const auto sources = object.getComponents<eng::AudioSource>();
    if (sources.empty()) {
        return;
    }
    out["audio"] = audioState(*sources.front());
    if (sources.size() > 1) {
        Json more = Json::array();
        for (std::size_t i = 1; i < sources.size(); ++i) {
            more.push_back(audioState(*sources[i]));
        }
        out["moreAudio"] = std::move(more);
    }
}

// Nested under "vehicle", so its keys cannot collide with those of the object itself; the key is
// left out when the object has no controller.
void addVehicleState(Json& out, const eng::GameObject& object) {
    if (const auto* vehicle = object.getComponent<kits::vehicle::VehicleController>()) {
        Json state;
        state["speed"] = vehicle->speed();
        state["canControl"] = vehicle->canControl();
        state["engineRunning"] = vehicle->engineRunning();
        out["vehicle"] = std::move(state);
    }
}

// Builds the entry of one object. The value starts as null and turns into an object at the first
// keyed assignment. "active" is the object's own flag and "activeInHierarchy" the effective one,
// so an object switched on under a hidden parent shows true and then false.
Json objectState(const eng::GameObject& object) {
    Json out;
    out["path"] = object.path();
    out["active"] = object.activeSelf();
    out["activeInHierarchy"] = object.activeInHierarchy();
    out["position"] = vec3(object.transform().position());
    out["rotation"] = vec3(object.transform().eulerAngles());
    Json components = Json::array();
    for (const auto& component : object.components()) {
        // A component marked for destruction may still be in the list, so it is filtered out here
        // to keep it from being reported as present.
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

// Serves both the active scene and the persistent one. Inactive objects are not filtered here,
// only those awaiting destruction. With no scene the result is an empty array, not null, so a
// reader can iterate it without a check.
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

// SHA-256 of the values' bytes, in hex: a dig and its restore can be told
// apart (or matched) from outside the run.
std::string sha256Of(std::span<const unsigned char> bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(bytes.data(), bytes.size(), digest);
    std::string hex;
    hex.reserve(2 * SHA256_DIGEST_LENGTH);
    for (unsigned char byte : digest) {
        // Two digits with a leading zero keep the length fixed at 64 characters: byte 10 gives
        // "0a", where a plain "a" would shift the rest and make different digests ambiguous.
        hex += fmt::format("{:02x}", byte);
    }
    return hex;
}

// Hashes the stored bytes of the floats, four per value, not their printed form. The comparison is
// therefore exact to the bit: 0.0 and -0.0 compare equal as numbers but give different hashes.
std::string sha256Of(std::span<const float> values) {
    return sha256Of(std::span<const unsigned char>(
        reinterpret_cast<const unsigned char*>(values.data()), values.size_bytes()));
}

Json terrainState(const eng::Terrain& terrain) {
    Json out;
    out["path"] = terrain.gameObject().path();
    out["active"] = terrain.isActiveAndEnabled();
    // Without data the entry stops at a null resolution, and the height and hash keys are absent;
    // a reader should test the resolution first.
    if (!terrain.terrainData) {
        out["resolution"] = nullptr;
        return out;
    }
    const eng::TerrainData& data = *terrain.terrainData;
    const std::span<const float> heights = data.allHeights();
    const auto [lowest, highest] = std::minmax_element(heights.begin(), heights.end());
    out["resolution"] = data.heightmapResolution();
    // For an empty range minmax_element returns the end iterator twice, which must not be
    // dereferenced, so both bounds fall back to 0.
    out["lowest"] = heights.empty() ? 0.0f : *lowest;
    out["highest"] = heights.empty() ? 0.0f : *highest;
    out["heightsSha256"] = sha256Of(heights);
    out["alphamapSha256"] = sha256Of(data.allAlphamaps());
    return out;
}

Json terrains(eng::Scene* scene) {
    Json out = Json::array();
    if (scene == nullptr) {
        return out;
    }
    for (const eng::GameObject* object : scene->objectsInOrder()) {
        // Looks at one terrain per object. A disabled terrain is still listed, with "active"
        // false.
        if (const auto* terrain = object->getComponent<eng::Terrain>();
            terrain != nullptr && !object->destroyPending()) {
            out.push_back(terrainState(*terrain));
        }
    }
    return out;
}

// Each texture a mesh renderer draws as a main texture: whose it is, its
// size and a SHA-256 of its RGBA texels, so paint on it shows from outside.
Json textures(eng::Scene* scene) {
    Json out = Json::array();
    if (scene == nullptr) {
        return out;
    }
    for (const eng::GameObject* object : scene->objectsInOrder()) {
        const auto* renderer = object->getComponent<eng::MeshRenderer>();
        if (renderer == nullptr || object->destroyPending()) {
            continue;
        }
        // The shared list only sets how many slots there are; the material itself comes from
        // drawnMaterial, so the hash covers the texture actually drawn. An object with two
        // textured slots gives two entries with the same path. Slots without a texture are
        // skipped, so an entry's position is not its slot number.
        for (std::size_t i = 0; i < renderer->sharedMaterials.size(); ++i) {
            const eng::Material* material = renderer->drawnMaterial(i);
            if (material == nullptr || !material->mainTexture) {
                continue;
            }
            const eng::Texture2D& texture = *material->mainTexture;
            out.push_back({{"path", object->path()},
                           {"width", texture.width()},
                           {"height", texture.height()},
                           {"sha256", sha256Of(texture.rawData())}});
        }
    }
    return out;
}

// The cast also accepts classes derived from T. The first match in behaviour order wins, and one
// awaiting destruction is passed over in favour of a later live one.
template <class T> const T* firstLive(eng::Scene& scene) {
    for (eng::Behaviour* b : scene.behavioursInOrder()) {
        if (const auto* found = dynamic_cast<const T*>(b);
            found != nullptr && !b->destroyPending()) {
            return found;
        }
    }
    return nullptr;
}

// The air battle's score, kills and HUD mode; null in a scene without one.
Json airCombat(eng::Scene* scene) {
    const GameManager* manager = scene != nullptr ? firstLive<GameManager>(*scene) : nullptr;
    const GameUI* hud = scene != nullptr ? firstLive<GameUI>(*scene) : nullptr;
    if (manager == nullptr && hud == nullptr) {
        return nullptr;
    }
    // Manager and HUD are looked up separately, so one may exist without the other; the keys stay
    // the same and the absent side's values are null.
    return {{"Score", manager != nullptr ? Json(manager->Score) : Json(nullptr)},
            {"Killed", manager != nullptr ? Json(manager->Killed) : Json(nullptr)},
            {"Mode", hud != nullptr ? Json(hud->Mode) : Json(nullptr)}};
}

Json globals() {
    Json out = Json::object();
    GlobalScripts::forEachField([&](std::string_view name, GlobalScripts::FieldValue value) {
        // The visitor stores whichever type the field holds, so numbers, flags and strings keep
        // their JSON type instead of all becoming text.
        std::visit([&](const auto& v) { out[std::string(name)] = v; }, value);
    });
    return out;
}

Json prefs(const eng::Preferences& store) {
    // Starting from an explicit object makes an empty store come out as {} instead of null.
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

const char* drawKindName(eng::GuiDrawKind kind) {
    switch (kind) {
    case eng::GuiDrawKind::Texture:
        return "texture";
    case eng::GuiDrawKind::Label:
        return "label";
    case eng::GuiDrawKind::Button:
        return "button";
    }
    // Reached only by a value without a case above, so a new kind shows up as "unknown" until it
    // is given a name here.
    return "unknown";
}

// The last GUI pass's draw list, in drawing order.
Json guiDrawList() {
    Json out = Json::array();
    for (const eng::GuiDraw& d : eng::GUI::drawList()) {
        Json entry{{"kind", drawKindName(d.kind)},
                   {"rect", {d.rect.x, d.rect.y, d.rect.width, d.rect.height}}};
        if (d.kind == eng::GuiDrawKind::Texture) {
            entry["texture"] = std::string(d.name);
        } else {
            entry["text"] = std::string(d.text);
            entry["alignment"] = std::string(eng::alignmentName(d.alignment));
            entry["fontSize"] = d.fontSize;
        }
        if (d.kind == eng::GuiDrawKind::Button) {
            entry["clicked"] = d.clicked;
        }
        out.push_back(std::move(entry));
    }
    return out;
}

// Each animator's state and the current value of every parameter it was
// ever given, however long ago.
Json animators(eng::Scene* scene) {
    Json out = Json::array();
    if (scene == nullptr) {
        return out;
    }
    for (eng::Behaviour* b : scene->behavioursInOrder()) {
        const auto* animator = dynamic_cast<const eng::Animator*>(b);
        if (animator == nullptr || b->destroyPending()) {
            continue;
        }
        Json parameters = Json::object();
        for (const eng::Animator::Parameter& parameter : animator->parameters()) {
            // Parameters are held as numbers, and the flag decides how they are shown: a bool
            // stored as 1.0 becomes true, a float of 0.5 stays 0.5.
            parameters[std::string(parameter.name)] =
                parameter.isBool ? Json(parameter.value != 0.0f) : Json(parameter.value);
        }
        out.push_back({{"path", animator->gameObject().path()},
                       {"state", animator->currentState()},
                       {"parameters", std::move(parameters)}});
    }
    return out;
}

// Every ad request in order: what was asked, for which placement, when.
Json ads() {
    Json out = Json::array();
    for (const kits::ads_sdk::AdRequest& r : kits::ads_sdk::AdsSdk::requests()) {
        Json request{{"operation", r.operation}, {"time", r.time}};
        // A negative index means the request has none, so the key is dropped; 0 is a real index
        // and is written.
        if (r.index >= 0) {
            request["index"] = r.index;
        }
        if (!r.object.empty()) {
            request["object"] = r.object;
        }
        if (r.operation == "initialise") {
            request["consent"] = r.consent;
        }
        out.push_back(std::move(request));
    }
    return out;
}

} // namespace

// With no active scene the name and build index are null and the scene lists are empty, while the
// sections that need no scene are still filled.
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
    // Objects in the persistent scene are not part of the active one, so they get their own list.
    dump["keptObjects"] = objects(&engine.persistentScene());
    dump["terrains"] = terrains(scene);
    dump["textures"] = textures(scene);
    dump["globals"] = globals();
    dump["prefs"] = prefs(engine.prefs());
    dump["analytics"] = analytics();
    dump["eventsNotWritten"] = kits::analytics_sdk::Analytics::eventsNotWritten();
    dump["ads"] = ads();
    dump["openedUrls"] = engine.application().openedUrls;
    dump["hunting"] = huntingState(scene);
    dump["aircombat"] = airCombat(scene);
    dump["gui"] = guiDrawList();
    dump["animators"] = animators(scene);
    return dump;
}

// Replaces any existing file. Binary mode keeps line ends as a bare newline on every platform.
void StateDump::write(const Json& dump, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
        // Texts that are not valid UTF-8 are written with replacement characters.
        out << dump.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
        // Buffered text may not have reached the file yet; flushing here makes a late failure,
        // such as a full disk, show in the stream state. The check below then covers both a failed
        // open and a failed write.
        out.flush();
    }
    if (!out) {
        throw std::runtime_error("cannot write the dump to \"" + path +
                                 "\": " + std::strerror(errno));
    }
}

} // namespace app
