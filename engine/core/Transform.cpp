/*
 * Keeps one object's local pose and works out its world pose from it on demand. Setters end in
 * markMoved(), which makes the cached world pose of the whole subtree stale, and the next read
 * rebuilds it through recompute(). The hierarchy itself belongs to the owning GameObject, which is
 * asked for parent and children each time. Point conversions bypass the cache and walk the
 * parents' local values.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace eng {

std::string Transform::describe() const {
    return "Transform of '" + owner_->name + "'";
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p != nullptr ? &p->transform() : nullptr;
}

void Transform::recompute() const {
    const Transform* p = parent();
    if (p != nullptr) {
        // The parent's cached rotation is read directly below, so it must be fresh first. This
        // also keeps every ancestor of a fresh transform fresh, which markSubtreeStale() relies on
        // to stop early.
        p->refresh();
        worldRotation_ = glm::normalize(p->worldRotation_ * localRotation_);
        worldPosition_ = p->transformPoint(localPosition_);
    } else {
        worldRotation_ = localRotation_;
        worldPosition_ = localPosition_;
    }
    stale_ = false;
}

void Transform::markMoved() {
    ++changes_;
    markSubtreeStale();
}

// Stops at stale transforms: everything below one is stale already.
void Transform::markSubtreeStale() {
    if (stale_) {
        return;
    }
    stale_ = true;
    // Moves once per stale spell: two writes with no read between them add one here but two to
    // changes_.
    ++poseVersion_;
    for (GameObject* child : owner_->children()) {
        child->transform().markSubtreeStale();
    }
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    localPosition_ = p != nullptr ? p->inverseTransformPoint(world) : world;
    markMoved();
}

void Transform::setRotation(Quat world) {
    const Transform* p = parent();
    // Takes the parent's turn out first: under a parent turned 90 degrees about y, a world turn of
    // 90 about y is stored as no local turn.
    localRotation_ = glm::normalize(p != nullptr ? glm::inverse(p->rotation()) * world : world);
    markMoved();
}

Vec3 Transform::transformPoint(Vec3 local) const {
    // Scale, then rotate, then move: with scale 2 and position (1,0,0), local (3,0,0) becomes
    // (7,0,0). The inverse undoes these steps in reverse order.
    const Vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    const Transform* p = parent();
    return p != nullptr ? p->transformPoint(inParent) : inParent;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Transform* p = parent();
    const Vec3 inParent = p != nullptr ? p->inverseTransformPoint(world) : world;
    const Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    auto safeDivide = [](float v, float s) {
        // An axis scaled to zero has no inverse; 0 keeps infinities and NaN out of the result.
        return s != 0.0f ? v / s : 0.0f;
    };
    return Vec3(safeDivide(unrotated.x, localScale_.x), safeDivide(unrotated.y, localScale_.y),
                safeDivide(unrotated.z, localScale_.z));
}

void Transform::translate(Vec3 delta, Space space) {
    if (space == Space::Self) {
        setPosition(position() + rotation() * delta);
    } else {
        setPosition(position() + delta);
    }
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
    const Quat turn = math::fromEuler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes, on the left (below) about
        // the world's.
        setLocalRotation(localRotation_ * turn);
    } else {
        setRotation(turn * rotation());
    }
}

// Looking at its own position (or at a point that is not a number) has no
// direction: the rotation stays as it is.
void Transform::lookAt(Vec3 worldPoint, Vec3 worldUp) {
    const Quat current = rotation();
    const Quat turned = math::lookRotation(worldPoint - position(), worldUp, current);
    if (turned != current) {
        setRotation(turned);
    }
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    owner_->setParent(newParent != nullptr ? &newParent->gameObject() : nullptr,
                      worldPositionStays);
}

Transform& Transform::root() {
    return owner_->root().transform();
}

int Transform::childCount() const {
    return static_cast<int>(owner_->children().size());
}

Transform& Transform::getChild(int index) const {
    // A negative index becomes a huge unsigned one, so at() throws for it too.
    return owner_->children().at(static_cast<std::size_t>(index))->transform();
}

Transform* Transform::find(std::string_view name) const {
    for (GameObject* child : owner_->children()) {
        if (child->name == name) {
            return &child->transform();
        }
    }
    return nullptr;
}

} // namespace eng
