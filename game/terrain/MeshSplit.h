#pragma once
// One triangle of a mesh as a mesh of its own, the split a mesh break makes:
// the triangle's corners scaled by one factor and moved so that the centre
// of the triangle's bounds is the new mesh's origin (a box fitted to it sits
// at the piece's own pose), its normals and texture
// coordinates (where the source has them) copied unchanged, and the index
// list 0, 1, 2, 2, 1, 0 (both faces). The lists are sized once, so a piece
// costs its mesh and its four lists and nothing more.
#include "engine/core/Math.h"

#include <array>
#include <memory>

namespace eng {
class Mesh;
}

struct TrianglePiece {
    std::shared_ptr<eng::Mesh> mesh;
    eng::Vec3 centre{0}; // the scaled triangle's bounds centre in the source's space
    eng::Vec3 middle{0}; // the scaled triangle's middle in the source's space
};

// `corners` are vertex indices of `source`, known to be in range (they come
// from one of its index lists).
TrianglePiece splitTriangle(const eng::Mesh& source, const std::array<int, 3>& corners,
                            float scale);
