#include "game/terrain/MeshSplit.h"

#include "engine/render/Mesh.h"

#include <cstddef>
#include <utility>
#include <vector>

TrianglePiece splitTriangle(const eng::Mesh& source, const std::array<int, 3>& corners,
                            float scale) {
    const std::vector<eng::Vec3>& from = source.vertices();
    std::array<eng::Vec3, 3> scaled{};
    for (std::size_t c = 0; c < 3; ++c) {
        scaled[c] = from[static_cast<std::size_t>(corners[c])] * scale;
    }
    TrianglePiece piece;
    piece.middle = (scaled[0] + scaled[1] + scaled[2]) / 3.0f;
    std::vector<eng::Vec3> vertices{scaled[0] - piece.middle, scaled[1] - piece.middle,
                                    scaled[2] - piece.middle};
    piece.mesh = std::make_shared<eng::Mesh>(source.name + " piece");
    eng::Mesh& mesh = *piece.mesh;
    mesh.setVertices(std::move(vertices));
    if (const std::vector<eng::Vec3>& normals = source.normals(); !normals.empty()) {
        mesh.setNormals({normals[static_cast<std::size_t>(corners[0])],
                         normals[static_cast<std::size_t>(corners[1])],
                         normals[static_cast<std::size_t>(corners[2])]});
    }
    if (const std::vector<eng::Vec2>& uv = source.uv(); !uv.empty()) {
        mesh.setUV({uv[static_cast<std::size_t>(corners[0])],
                    uv[static_cast<std::size_t>(corners[1])],
                    uv[static_cast<std::size_t>(corners[2])]});
    }
    mesh.setTriangles({0, 1, 2, 2, 1, 0});
    return piece;
}
