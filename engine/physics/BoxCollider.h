#pragma once
// A box, `size` across, centred at `center` in its object's local space.
//
// Added to an object with a MeshFilter showing a mesh, it fits itself to the
// mesh's bounds as it comes to life, unless its size or centre was set by
// then (a copy keeps the size it was given); fitToMesh() fits it again. No side of a fitted box is
// thinner than minFittedThickness, so a single flat triangle still gets a solid box.
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider final : public ComponentOf<BoxCollider, Collider> {
public:
    static constexpr float minFittedThickness = 0.01f; // metres, in the mesh's space

    BoxCollider() = default;
    BoxCollider(const BoxCollider& other)
        : ComponentOf<BoxCollider, Collider>(other), size(other.size), center(other.center),
          fitWhenAdded_(false) {}

    Vec3 size{1, 1, 1};
    Vec3 center{0, 0, 0};

    ColliderShape shape() const override;
    // Size and centre from the bounds of the object's MeshFilter's mesh;
    // false, changing nothing, when the object shows no mesh.
    bool fitToMesh();

    void awake() override;

private:
    bool fitWhenAdded_ = true;
};

} // namespace eng
