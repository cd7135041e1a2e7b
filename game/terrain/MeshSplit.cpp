/*
 * Cuts one triangle out of a mesh into a small mesh of its own: the corners are scaled, measured,
 * then moved about their bounds centre, and both offsets are returned so that the caller can place
 * and push the piece.
 */
#include "game/terrain/MeshSplit.h"

#include "engine/render/Mesh.h"

#include <cstddef>
#include <span>

namespace {
// Both faces of the piece's one triangle.
constexpr std::array<int, 6> twoFaces{0, 1, 2, 2, 1, 0};

template <class T>
std::array<T, 3> gather(std::span<const T> from, const std::array<int, 3>& corners) {
    return {from[static_cast<std::size_t>(corners[0])], from[static_cast<std::size_t>(corners[1])],
            from[static_cast<std::size_t>(corners[2])]};
}
} // namespace

TrianglePiece splitTriangle(const eng::Mesh& source, const std::array<int, 3>& corners,
                            float scale) {
    // Scaling comes before the bounds are taken, so centre and middle are already in scaled units
    // and must not be scaled again.
    std::array<eng::Vec3, 3> scaled = gather(source.vertices(), corners);
    for (eng::Vec3& corner : scaled) {
        corner *= scale;
    }
    TrianglePiece piece;
    // Corners (0,0,0), (4,0,0), (0,2,0) at scale 1 give centre (2,1,0) but middle (1.33,0.67,0).
    // Taking min and max after scaling keeps the bounds right for a negative scale too.
    const eng::Vec3 low = glm::min(scaled[0], glm::min(scaled[1], scaled[2]));
    const eng::Vec3 high = glm::max(scaled[0], glm::max(scaled[1], scaled[2]));
    piece.centre = (low + high) * 0.5f;
    piece.middle = (scaled[0] + scaled[1] + scaled[2]) / 3.0f;
    for (eng::Vec3& corner : scaled) {
        corner -= piece.centre;
    }
    piece.mesh = std::make_shared<eng::Mesh>(source.name + " piece");
    eng::Mesh& mesh = *piece.mesh;
    // Three corners and six indices: the mesh holds them in place.
    mesh.setVertices(std::span<const eng::Vec3>(scaled));
    if (const std::span<const eng::Vec3> normals = source.normals(); !normals.empty()) {
        const std::array<eng::Vec3, 3> own = gather(normals, corners);
        mesh.setNormals(std::span<const eng::Vec3>(own));
    }
    if (const std::span<const eng::Vec2> uv = source.uv(); !uv.empty()) {
        const std::array<eng::Vec2, 3> own = gather(uv, corners);
        mesh.setUV(std::span<const eng::Vec2>(own));
    }
    mesh.setTriangles(std::span<const int>(twoFaces));
    return piece;
}
