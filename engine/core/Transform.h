#pragma once
// Position, rotation and scale of one scene object, local to its parent.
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
        noteChange();
    }
    void setLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        noteChange();
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        noteChange();
    }
    Vec3 localEulerAngles() const { return math::toEuler(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(math::fromEuler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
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
    static void noteChange() { ++changes_; }

private:
    friend class GameObject;
    friend class Scene;
    static inline std::uint64_t changes_ = 0;
    GameObject* owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
};

} // namespace eng
