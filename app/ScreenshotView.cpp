#include "app/ScreenshotView.h"

#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/hunting/ViewCamera.h"
#include "kits/vehicle/ShowcaseCamera.h"
#include "kits/vehicle/VehicleCamera.h"

#include <string_view>

namespace app {
namespace {

constexpr std::string_view mainCameraTag = "MainCamera";
// The snow levels' floor under the terrains: its top is the terrain's
// starting surface, so drawn it would hide the terrain and fill every pit.
constexpr std::string_view groundTag = "Ground";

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

} // namespace

eng::gl::ViewSource screenshotView(eng::Engine& engine) {
    eng::gl::ViewSource source = eng::gl::activeView(engine);
    for (const auto wanted : {showsAView, drivesTheView}) {
        if (const eng::GameObject* view = lastObject(engine, wanted)) {
            source.pose = &view->transform();
            source.lens = lensFor(engine, *view);
            break;
        }
    }
    source.hidden = [](const eng::GameObject& object) {
        return object.compareTag(groundTag);
    };
    return source;
}

} // namespace app
