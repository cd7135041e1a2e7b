#include "game/terrain/ExplodeMesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

namespace {
// Each piece shows its triangle from both faces.
const std::vector<int> BothFaces{0, 1, 2, 2, 1, 0};

// Closer than this to the blast the direction is noise.
constexpr float AtCentre = 1e-5f;

// The push a blast at `centre` gives a piece whose triangle sits at `middle`:
// the full force at the centre, falling off linearly to nothing at the
// radius. Every piece starts at the object's own position, so it is measured
// from the triangle's middle; a triangle around the centre goes along `up`.
eng::Vec3 blast(eng::Vec3 middle, eng::Vec3 centre, eng::Vec3 up) {
    const eng::Vec3 away = middle - centre;
    const float distance = glm::length(away);
    if (!std::isfinite(distance) || distance <= AtCentre) {
        return up * ExplodeMesh::ExplosionForce;
    }
    if (distance >= ExplodeMesh::ExplosionRadius) {
        return eng::Vec3(0);
    }
    return away / distance *
           (ExplodeMesh::ExplosionForce * (1.0f - distance / ExplodeMesh::ExplosionRadius));
}

} // namespace

void ExplodeMesh::start() {
    DivideMesh();
}

void ExplodeMesh::DivideMesh() {
    auto* filter = getComponent<eng::MeshFilter>();
    if (filter == nullptr || filter->sharedMesh == nullptr) {
        eng::Debug::logError(location() + ": no MeshFilter with a mesh to break; left whole");
        return;
    }
    const eng::Mesh& mesh = filter->mesh();
    const float scale = scaleFactor();
    const auto materials = sourceMaterials(mesh.subMeshCount());
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<int>& indices = mesh.triangles(s);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Triangle corners{indices[i], indices[i + 1], indices[i + 2]};
            auto piece = pieceMesh(mesh, corners, scale);
            const auto material =
                materials.empty() ? nullptr : materials[static_cast<std::size_t>(s)];
            eng::GameObject& object = makePiece(static_cast<int>(i / 3), piece, material);
            launch(object, *piece);
        }
    }
    eng::destroy(gameObject());
}

// One factor for every axis: the object's local x scale.
float ExplodeMesh::scaleFactor() const {
    const float x = transform().localScale().x;
    if (std::isfinite(x)) {
        return x;
    }
    eng::Debug::logError(location() + ": the x scale " + std::to_string(x) +
                         " is not a number; the pieces keep the mesh's own size");
    return 1.0f;
}

// The material of each sub-mesh: the renderer's own copies, the last one
// standing in for sub-meshes past the list. Empty without any material.
std::vector<std::shared_ptr<eng::Material>> ExplodeMesh::sourceMaterials(int subMeshes) {
    auto* renderer = getComponent<eng::MeshRenderer>();
    if (renderer == nullptr || renderer->sharedMaterials.empty()) {
        eng::Debug::logError(location() + ": no MeshRenderer materials; the pieces get none");
        return {};
    }
    std::vector<std::shared_ptr<eng::Material>> out = renderer->materials();
    if (static_cast<int>(out.size()) < subMeshes) {
        eng::Debug::logError(location() + ": " + std::to_string(out.size()) + " materials for " +
                             std::to_string(subMeshes) +
                             " sub-meshes; the last material is used for the rest");
        const std::shared_ptr<eng::Material> last = out.back();
        out.resize(static_cast<std::size_t>(subMeshes), last);
    }
    return out;
}

// The triangle's corners, scaled, with the normals and texture coordinates
// the source has (a source without them gives pieces without them).
std::shared_ptr<eng::Mesh> ExplodeMesh::pieceMesh(const eng::Mesh& source, const Triangle& corners,
                                                  float scale) const {
    std::vector<eng::Vec3> vertices;
    std::vector<eng::Vec3> normals;
    std::vector<eng::Vec2> uv;
    for (int corner : corners) {
        const auto at = static_cast<std::size_t>(corner);
        vertices.push_back(source.vertices()[at] * scale);
        if (!source.normals().empty()) {
            normals.push_back(source.normals()[at]);
        }
        if (!source.uv().empty()) {
            uv.push_back(source.uv()[at]);
        }
    }
    auto mesh = std::make_shared<eng::Mesh>(source.name + " piece");
    mesh->setVertices(std::move(vertices));
    mesh->setNormals(std::move(normals));
    mesh->setUV(std::move(uv));
    mesh->setTriangles(BothFaces);
    return mesh;
}

eng::GameObject& ExplodeMesh::makePiece(int triangle, std::shared_ptr<eng::Mesh> mesh,
                                        std::shared_ptr<eng::Material> material) {
    eng::GameObject& piece = gameObject().scene().createObject("Tri" + std::to_string(triangle));
    piece.transform().setPosition(transform().position());
    piece.transform().setRotation(transform().rotation());
    auto& renderer = piece.addComponent<eng::MeshRenderer>();
    if (material != nullptr) {
        renderer.sharedMaterials = {std::move(material)};
    }
    piece.addComponent<eng::MeshFilter>().sharedMesh = std::move(mesh);
    // The box fits the piece's mesh as it is added; a triangle lying in an
    // axis plane must still get a box with some thickness.
    auto& box = piece.addComponent<eng::BoxCollider>();
    for (int axis = 0; axis < 3; ++axis) {
        box.size[axis] = std::max(box.size[axis], eng::BoxCollider::minFittedThickness);
    }
    piece.addComponent<eng::RigidBody>();
    return piece;
}

void ExplodeMesh::launch(eng::GameObject& piece, const eng::Mesh& mesh) {
    auto& body = *piece.getComponent<eng::RigidBody>();
    body.useGravity = false;
    const auto& corners = mesh.vertices();
    const eng::Vec3 middle =
        piece.transform().transformPoint((corners[0] + corners[1] + corners[2]) / 3.0f);
    body.addForce(blast(middle, transform().position(), transform().up()));
    const int spin = eng::Random::range(LeastSpin, MostSpin + 1);
    body.addTorque(transform().up() * static_cast<float>(spin));
    eng::destroy(piece, PieceLifetime);
}
