#include "app/ScreenshotView.h"

#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/hunting/ViewCamera.h"
#include "kits/vehicle/ShowcaseCamera.h"
#include "kits/vehicle/VehicleCamera.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace app {
namespace {

constexpr std::string_view mainCameraTag = "MainCamera";
// The snow levels' floor under the terrains: its top is the terrain's
// starting surface, so drawn as a solid it would hide the terrain and fill
// every pit; it is the picture's backdrop instead.
constexpr std::string_view groundTag = "Ground";
// A chase view looks at its machine this far above the machine's foot, and
// stops this far short of a body in the way.
constexpr float sightHeight = 1.5f;
constexpr float sightMargin = 0.5f;

// The last object in scene order, loaded scene first, that `wanted` accepts.
template <class Wanted> const eng::GameObject* lastObject(eng::Engine& engine, Wanted wanted) {
    for (eng::Scene* scene : {engine.activeScene(), &engine.persistentScene()}) {
        if (scene == nullptr) {
            continue;
        }
        const eng::GameObject* found = nullptr;
        for (const eng::GameObject* object : scene->objectsInOrder()) {
            if (object->activeInHierarchy() && !object->destroyPending() && wanted(*object)) {
                found = object;
            }
        }
        if (found != nullptr) {
            return found;
        }
    }
    return nullptr;
}

eng::gl::Lens lensFor(eng::Engine& engine, const eng::GameObject& view) {
    if (const auto* own = view.getComponent<eng::Camera>()) {
        return eng::gl::lensOf(*own);
    }
    const eng::GameObject* main = lastObject(engine, [](const eng::GameObject& object) {
        return object.compareTag(mainCameraTag) && object.getComponent<eng::Camera>() != nullptr;
    });
    return main != nullptr ? eng::gl::lensOf(*main->getComponent<eng::Camera>()) : eng::gl::Lens{};
}

bool showsAView(const eng::GameObject& object) {
    const auto* view = object.getComponent<ViewCamera>();
    return view != nullptr && view->shown();
}

bool drivesTheView(const eng::GameObject& object) {
    const auto* rig = object.getComponent<kits::vehicle::VehicleCamera>();
    const auto* showcase = object.getComponent<kits::vehicle::ShowcaseCamera>();
    return (rig != nullptr && rig->enabled()) || (showcase != nullptr && showcase->enabled());
}

bool partOf(const eng::GameObject& object, const eng::GameObject& whole) {
    for (const eng::GameObject* at = &object; at != nullptr; at = at->parent()) {
        if (at == &whole) {
            return true;
        }
    }
    return false;
}

// A chase view keeps its machine in sight: when another solid body (a
// parked machine, a bank of terrain) stands between the machine and the
// rig, the eye moves along that line to just before it, still facing the
// rig's way.
std::optional<eng::Vec3> clearEye(const eng::GameObject& view) {
    const auto* rig = view.getComponent<kits::vehicle::VehicleCamera>();
    const auto* showcase = view.getComponent<kits::vehicle::ShowcaseCamera>();
    const bool showcasing = showcase != nullptr && showcase->enabled() && showcase->target;
    const eng::GameObject* followed =
        showcasing ? &showcase->target->gameObject() : (rig != nullptr ? rig->target() : nullptr);
    const bool chasing =
        showcasing || (rig != nullptr && rig->enabled() &&
                       rig->cameraMode() == kits::vehicle::VehicleCamera::ThirdPerson);
    if (followed == nullptr || !chasing) {
        return std::nullopt;
    }
    const eng::Vec3 from = followed->transform().position() + eng::Vec3(0.0f, sightHeight, 0.0f);
    const eng::Vec3 line = view.transform().position() - from;
    const float length = glm::length(line);
    if (length < 1e-3f) {
        return std::nullopt;
    }
    for (const eng::RaycastHit& hit : eng::Physics::raycastAll(from, line / length, length)) {
        if (hit.collider == nullptr || hit.collider->isTrigger ||
            partOf(hit.collider->gameObject(), *followed)) {
            continue;
        }
        const float kept = std::max(0.0f, hit.distance - sightMargin);
        return from + line / length * kept;
    }
    return std::nullopt;
}

} // namespace

eng::gl::ViewSource screenshotView(eng::Engine& engine) {
    eng::gl::ViewSource source = eng::gl::activeView(engine);
    for (const auto wanted : {showsAView, drivesTheView}) {
        if (const eng::GameObject* view = lastObject(engine, wanted)) {
            source.pose = &view->transform();
            source.lens = lensFor(engine, *view);
            source.eye = clearEye(*view);
            break;
        }
    }
    source.backdrop = [](const eng::GameObject& object) {
        return object.compareTag(groundTag);
    };
    return source;
}

} // namespace app
