#pragma once
// Position, rotation and scale of one scene object, local to its parent.
// The world position and rotation are kept from the last read: a write marks
// the transform and everything below it stale, and the next read works them
// out again (walking up only as far as stale parents reach).
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string_view>

namespace eng {

class GameObject;

enum class Space { Self, World };

class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }
    std::string describe() const override;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        markMoved();
    }
    void setLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        markMoved();
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        markMoved();
    }
    Vec3 localEulerAngles() const { return math::toEuler(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(math::fromEuler(degrees)); }

    Vec3 position() const {
        refresh();
        return worldPosition_;
    }
    Quat rotation() const {
        refresh();
        return worldRotation_;
    }
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return math::toEuler(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(math::fromEuler(degrees)); }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

    void translate(Vec3 delta, Space space = Space::Self);
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void lookAt(Vec3 worldPoint, Vec3 worldUp = Vec3(0, 1, 0));

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    Transform* parent() const;
    // Keeps the world pose unless told otherwise.
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const;
    Transform& getChild(int index) const;
    // A direct child by exact name, or nullptr.
    Transform* find(std::string_view name) const;

    // Counts every pose change of any transform (setters and re-parenting), so
    // a reader of many poses (the physics queries) can tell that none moved.
    // Only ever compared for change: it is never reset.
    static std::uint64_t changeCount() { return changes_; }
    // Moves on whenever this transform's world pose (or scale) may have
    // changed since it was last read, so a reader that notes it after reading
    // can tell later whether to read again. Only ever compared for change.
    std::uint32_t poseVersion() const { return poseVersion_; }

private:
    friend class GameObject;
    friend class Scene;
    // Its world pose (and that of everything below it) must be worked out
    // again; counts the change.
    void markMoved();
    void markSubtreeStale();
    void refresh() const {
        if (stale_) {
            recompute();
        }
    }
    void recompute() const;

    static inline std::uint64_t changes_ = 0;
    GameObject* owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    // A stale transform has only stale transforms below it: a fresh one's
    // parents are all fresh, as reads refresh from the top down.
    mutable bool stale_ = true;
    std::uint32_t poseVersion_ = 0;
    mutable Vec3 worldPosition_{0, 0, 0};
    mutable Quat worldRotation_{1, 0, 0, 0};
};

} // namespace eng
