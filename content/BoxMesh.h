#pragma once
// A mesh of solid boxes, each with flat faces, for the simple shapes that
// show a machine's parts in pictures.
#include "engine/core/Math.h"

#include <memory>
#include <span>
#include <string>

namespace eng {
class Mesh;
}

namespace content {

// One box in the mesh's own space: its size, where its middle is, and how it
// is turned about that middle.
struct MeshBox {
    eng::Vec3 size{1.0f};
    eng::Vec3 centre{0.0f};
    eng::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

std::shared_ptr<eng::Mesh> boxMesh(std::string name, std::span<const MeshBox> boxes);

} // namespace content
