/*
 * Turns a list of boxes into one mesh, working through each box face by face. Every face gets four
 * vertices of its own, so normals stay flat at the edges; a box adds 24 vertices and 12 triangles.
 * An empty list gives empty arrays.
 */
#include "content/BoxMesh.h"

#include "engine/render/Mesh.h"

#include <array>
#include <vector>

namespace content {
namespace {

// The six faces of the unit box: an outward normal and the two edges that
// span the face, so that the corners go round it counter-clockwise seen
// from outside.
struct Face {
    // In every row `across` crossed with `up` must equal `normal`, or that face turns inside out.
    eng::Vec3 normal;
    eng::Vec3 across;
    eng::Vec3 up;
};
constexpr std::array<Face, 6> faces{{
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
}};
constexpr std::array<eng::Vec2, 4> corners{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};

} // namespace

std::shared_ptr<eng::Mesh> boxMesh(std::string name, std::span<const MeshBox> boxes) {
    std::vector<eng::Vec3> vertices;
    std::vector<eng::Vec3> normals;
    std::vector<eng::Vec2> uv;
    std::vector<int> triangles;
    for (const MeshBox& box : boxes) {
        const eng::Vec3 half = box.size * 0.5f;
        for (const Face& face : faces) {
            // Indices count from here, so the second box's first face starts at 24.
            const int first = static_cast<int>(vertices.size());
            for (const eng::Vec2 corner : corners) {
                // Coordinates are -1 or 1, hence the half size: for size (4, 2, 6), (1, -1, 1)
                // becomes (2, -1, 3) before turning.
                const eng::Vec3 local = face.normal + corner.x * face.across + corner.y * face.up;
                vertices.push_back(box.centre + box.rotation * (local * half));
                normals.push_back(box.rotation * face.normal);
                uv.push_back((corner + 1.0f) * 0.5f);
            }
            triangles.insert(triangles.end(),
                             {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }
    auto mesh = std::make_shared<eng::Mesh>(std::move(name));
    mesh->setVertices(std::move(vertices));
    mesh->setNormals(std::move(normals));
    mesh->setUV(std::move(uv));
    mesh->setTriangles(std::move(triangles));
    return mesh;
}

} // namespace content
