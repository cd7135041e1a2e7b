#include "app/Aimer.h"

#include "app/Printable.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "kits/controls/HuntingControls.h"
#include "kits/fpskit/FirstPersonController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace app {
namespace {

constexpr float degreesPerRadian = 180.0f / std::numbers::pi_v<float>;

eng::GameObject* descendantNamed(eng::GameObject& object, const std::string& name) {
    for (eng::GameObject* child : object.children()) {
        if (child->name == name) {
            return child;
        }
        if (eng::GameObject* found = descendantNamed(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

// The centre of the solid colliders on the object itself: its body. Parts
// such as a head are colliders of their own on children and are left out,
// as are triggers (a creature's alarm zone is wider than its body).
std::optional<eng::Vec3> bodyCentre(const eng::GameObject& object) {
    std::optional<eng::Vec3> low;
    std::optional<eng::Vec3> high;
    for (const eng::Collider* collider : object.getComponents<eng::Collider>()) {
        if (collider->isTrigger || !collider->enabled()) {
            continue;
        }
        const eng::Bounds box = collider->bounds();
        low = low ? glm::min(*low, box.min()) : box.min();
        high = high ? glm::max(*high, box.max()) : box.max();
    }
    if (!low) {
        return std::nullopt;
    }
    return (*low + *high) * 0.5f;
}

// Where on `target` the view is kept: its body's centre or its position.
std::optional<eng::Vec3> aimPoint(const eng::GameObject& target, bool body) {
    if (body) {
        return bodyCentre(target);
    }
    return target.transform().position();
}

eng::Vec3 viewPosition() {
    kits::fpskit::FirstPersonController* player = kits::fpskit::FirstPersonController::player();
    if (player == nullptr) {
        return eng::Vec3(0.0f);
    }
    eng::GameObject* view = player->view.get();
    return (view != nullptr ? *view : player->walkerObject()).transform().position();
}

// The active behaviour of that class nearest to the player's view (its
// descendant of `child`'s name when given; with `body`, only one whose
// object has a body to aim at).
eng::GameObject* nearest(eng::Scene& scene, const AimAction& aim) {
    const eng::Vec3 from = viewPosition();
    eng::GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (eng::Behaviour* b : scene.behavioursInOrder()) {
        if (b->typeName() != aim.nearest || b->destroyPending() ||
            !b->gameObject().activeInHierarchy()) {
            continue;
        }
        eng::GameObject* candidate =
            aim.child.empty() ? &b->gameObject() : descendantNamed(b->gameObject(), aim.child);
        if (candidate == nullptr || !candidate->activeInHierarchy()) {
            continue;
        }
        const std::optional<eng::Vec3> point = aimPoint(*candidate, aim.body);
        if (!point) {
            continue;
        }
        const float distance = glm::length(*point - from);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

float wrapDegrees(float angle) {
    angle = std::fmod(angle + 180.0f, 360.0f);
    return (angle < 0.0f ? angle + 360.0f : angle) - 180.0f;
}

// Degrees about the vertical, 0 along +z; and above the horizontal.
float headingOf(eng::Vec3 direction) {
    return std::atan2(direction.x, direction.z) * degreesPerRadian;
}
float elevationOf(eng::Vec3 direction) {
    return std::atan2(direction.y,
                      std::sqrt(direction.x * direction.x + direction.z * direction.z)) *
           degreesPerRadian;
}

void look(float x, float y) {
    kits::controls::HuntingControls::setAxis("Mouse X", x);
    kits::controls::HuntingControls::setAxis("Mouse Y", y);
}

} // namespace

std::string Aimer::aimAt(eng::Scene& scene, const AimAction& aim) {
    eng::GameObject* target = nullptr;
    if (!aim.path.empty()) {
        target = scene.findByPath(aim.path);
        if (target == nullptr) {
            return "no object at " + printable(aim.path) + " in scene " + scene.name();
        }
    } else {
        target = nearest(scene, aim);
        if (target == nullptr) {
            return "no active " + printable(aim.nearest) +
                   (aim.child.empty() ? "" : " with a part " + printable(aim.child)) +
                   (aim.body ? " with a body (a solid collider of its own)" : "") + " in scene " +
                   scene.name();
        }
    }
    target_ = target;
    body_ = aim.body;
    return {};
}

void Aimer::steer() {
    eng::GameObject* target = target_.get();
    kits::fpskit::FirstPersonController* player = kits::fpskit::FirstPersonController::player();
    const std::optional<eng::Vec3> point =
        target != nullptr ? aimPoint(*target, body_) : std::nullopt;
    if (!point || player == nullptr || player->lookSensitivity <= 0.0f) {
        target_ = nullptr;
        look(0.0f, 0.0f);
        return;
    }
    // Measured on the view as it is shown. The look input set now is read by
    // the game in the next frame and turns the view in the frame after, while
    // the controller still holds the input it turns by next: only what that
    // leaves is asked for, so the view arrives without swinging past.
    const eng::GameObject* view = player->view.get();
    const eng::Vec3 facing =
        (view != nullptr ? *view : player->walkerObject()).transform().forward();
    const eng::Vec3 to = *point - viewPosition();
    const eng::Vec2 pending = player->lookInput();
    const float sensitivity = player->lookSensitivity;
    const float turn = wrapDegrees(headingOf(to) - headingOf(facing)) / sensitivity - pending.x;
    const float tilt = (elevationOf(to) - elevationOf(facing)) / sensitivity - pending.y;
    look(std::clamp(turn, -1.0f, 1.0f), std::clamp(tilt, -1.0f, 1.0f));
}

} // namespace app
