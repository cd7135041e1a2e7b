/*
 * Keeps the list of carried guns and passes the player's input to the one in hand. awake publishes
 * the handler and fills an empty list, current() resolves the selected index to a gun, and shoot,
 * zoom and zoomAdjust all go through it. shoot also joins the camera's view and the attacker to
 * the gun's fire call and stores the result.
 */
#include "kits/fpskit/WeaponHandler.h"

#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

#include <string>

namespace kits::fpskit {
namespace {

eng::InstanceRef<WeaponHandler>& playerSlot() {
    static eng::InstanceRef<WeaponHandler> slot;
    return slot;
}

// The guns on `object` and below it, inactive ones too, in scene order.
void collectGuns(eng::GameObject& object, std::vector<eng::Ref<Gun>>& out) {
    for (Gun* gun : object.getComponents<Gun>()) {
        out.emplace_back(gun);
    }
    // An object's own guns come before those of its children, and each child's subtree is finished
    // before the next. This order decides which index selects which gun.
    for (eng::GameObject* child : object.children()) {
        collectGuns(*child, out);
    }
}

} // namespace

void WeaponHandler::awake() {
    playerSlot() = this;
    if (weapons.empty()) {
        collectGuns(gameObject(), weapons);
    }
}

WeaponHandler* WeaponHandler::playerHandler() {
    return playerSlot().get();
}

// The index is a public field that can be set without selectWeapon, so its range is checked on
// every call. A valid index can still give nullptr when its reference no longer leads to a gun, so
// callers must test the result.
Gun* WeaponHandler::current() const {
    if (currentWeapon < 0 || currentWeapon >= static_cast<int>(weapons.size())) {
        return nullptr;
    }
    return weapons[static_cast<std::size_t>(currentWeapon)].get();
}

MeleeState WeaponHandler::currentMelee() const {
    const Gun* gun = current();
    return gun != nullptr ? gun->melee : MeleeState{};
}

// Success means only that the index is in range; the slot's gun is not looked at, and current()
// may still give nullptr.
bool WeaponHandler::selectWeapon(int index) {
    if (index < 0 || index >= static_cast<int>(weapons.size())) {
        eng::Debug::logError(location() + ": no weapon " + std::to_string(index) + " to select; " +
                             std::to_string(weapons.size()) + " carried");
        return false;
    }
    currentWeapon = index;
    return true;
}

// The tag search runs afresh on each call while playerCamera gives nothing, so a tagged camera
// that appears later is still found.
eng::Transform* WeaponHandler::cameraTransform() const {
    if (eng::GameObject* camera = playerCamera.get()) {
        return &camera->transform();
    }
    if (eng::GameObject* camera = eng::GameObject::findWithTag("MainCamera")) {
        return &camera->transform();
    }
    return nullptr;
}

// The early returns give an empty result but leave lastShot_ alone, so lastShot() still shows the
// latest call that reached a gun.
ShotResult WeaponHandler::shoot() {
    Gun* gun = current();
    if (gun == nullptr) {
        return ShotResult{};
    }
    eng::Transform* camera = cameraTransform();
    if (camera == nullptr) {
        eng::Debug::logError(location() +
                             ": cannot shoot: no player camera set and no object tagged "
                             "\"MainCamera\"");
        return ShotResult{};
    }
    eng::GameObject* shooter = player.get();
    // Falling back to this object's transform means the gun is handed an attacker even when no
    // player is set.
    eng::Transform& attacker = shooter != nullptr ? shooter->transform() : transform();
    lastShot_ = gun->fire(ShotRay::fromView(*camera), &attacker);
    return lastShot_;
}

void WeaponHandler::zoom() {
    if (Gun* gun = current()) {
        gun->zoom();
    }
}

void WeaponHandler::zoomAdjust(int step) {
    if (Gun* gun = current()) {
        gun->zoomAdjust(step);
    }
}

const eng::Operations& WeaponHandler::operations() const {
    static const eng::Operations table{
        eng::operation<&WeaponHandler::fire>(),
        eng::operation<&WeaponHandler::zoom>(),
        eng::operation<&WeaponHandler::zoomAdjust>(),
        eng::operation<&WeaponHandler::select>(),
    };
    return table;
}

} // namespace kits::fpskit
