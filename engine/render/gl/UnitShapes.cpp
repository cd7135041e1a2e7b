/*
 * Builds indexed triangle meshes from scratch on each call, with a normal at each vertex. Cube
 * faces and cylinder caps have flat normals and so do not share vertices with their neighbours;
 * the sphere and the cylinder's side take normals from the position on the circle, which shades
 * them round. Both round shapes use onCircle with the same segment count, so their outlines meet
 * where a capsule joins them.
 */
#include "engine/render/gl/UnitShapes.h"

#include <cmath>
#include <numbers>

namespace eng::gl {
namespace {

constexpr int roundSegments = 16;
// An even count puts a ring exactly on the equator (ring 5 of 10), where a capsule's sphere meets
// the cylinder's rim.
constexpr int sphereRings = 10;

// Takes the corners in order around the quad and splits it along the diagonal from a to c.
void addQuad(MeshData& mesh, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), {a, b, c, d});
    mesh.indices.insert(mesh.indices.end(),
                        {first, first + 1, first + 2, first, first + 2, first + 3});
}

// Segment 4 of 16 is a quarter turn and gives (0, y, 1). With y = 0 the point has length 1, so
// callers also use it as a normal.
Vec3 onCircle(int segment, float y) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(segment) /
                        static_cast<float>(roundSegments);
    return {std::cos(angle), y, std::sin(angle)};
}

} // namespace

MeshData unitCube() {
    MeshData mesh;
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            Vec3 normal(0);
            normal[axis] = side;
            Vec3 u(0);
            // The other two axes span the face by half an edge each way: for axis 1, u runs along
            // z and v along x.
            u[(axis + 1) % 3] = 0.5f;
            Vec3 v(0);
            v[(axis + 2) % 3] = 0.5f;
            const Vec3 centre = normal * 0.5f;
            addQuad(mesh, {centre - u - v, normal, {0, 0}}, {centre + u - v, normal, {1, 0}},
                    {centre + u + v, normal, {1, 1}}, {centre - u + v, normal, {0, 1}});
        }
    }
    return mesh;
}

MeshData unitSphere() {
    MeshData mesh;
    for (int ring = 0; ring <= sphereRings; ++ring) {
        const float polar =
            std::numbers::pi_v<float> * static_cast<float>(ring) / static_cast<float>(sphereRings);
        // The end column repeats the first one's positions, so a row has 17 vertices and the quads
        // below need no wrap-around.
        for (int segment = 0; segment <= roundSegments; ++segment) {
            const Vec3 around = onCircle(segment, 0.0f);
            const Vec3 point(around.x * std::sin(polar), std::cos(polar),
                             around.z * std::sin(polar));
            mesh.vertices.push_back({point, point, {0, 0}});
        }
    }
    const auto row = static_cast<std::uint32_t>(roundSegments + 1);
    for (std::uint32_t ring = 0; ring < sphereRings; ++ring) {
        for (std::uint32_t segment = 0; segment < roundSegments; ++segment) {
            const std::uint32_t a = ring * row + segment;
            // Vertex a + row lies one ring below a. At each pole one triangle of the pair shrinks
            // to nothing, as its row is a single point.
            mesh.indices.insert(mesh.indices.end(),
                                {a, a + row, a + 1, a + 1, a + row, a + row + 1});
        }
    }
    return mesh;
}

MeshData unitCylinder() {
    MeshData mesh;
    for (int segment = 0; segment < roundSegments; ++segment) {
        const Vec3 a = onCircle(segment, 0.0f);
        const Vec3 b = onCircle(segment + 1, 0.0f);
        addQuad(mesh, {a + Vec3(0, -1, 0), a, {0, 0}}, {b + Vec3(0, -1, 0), b, {1, 0}},
                {b + Vec3(0, 1, 0), b, {1, 1}}, {a + Vec3(0, 1, 0), a, {0, 1}});
        // The caps cannot reuse the side's vertices, whose normals point outwards; adding the
        // cap's normal moves the rim points to its height.
        for (const float y : {-1.0f, 1.0f}) {
            const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
            const Vec3 normal(0, y, 0);
            mesh.vertices.insert(mesh.vertices.end(), {{Vec3(0, y, 0), normal, {0.5f, 0.5f}},
                                                       {a + normal, normal, {0, 0}},
                                                       {b + normal, normal, {1, 0}}});
            mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2});
        }
    }
    return mesh;
}

} // namespace eng::gl
