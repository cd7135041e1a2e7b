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
#include "game/terrain/MeshSplit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <string>
#include <utility>

namespace {
// Closer than this to the blast the direction is noise.
constexpr float AtCentre = 1e-5f;

// The push a blast at `centre` gives a piece whose triangle sits at `middle`:
// the full force at the centre, falling off linearly to nothing at the
// radius, measured from the triangle's middle (where its piece starts); a
// triangle around the centre goes along `up`.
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
    // The pieces of this break pass through each other; they meet the rest.
    const std::uint64_t group =
        (static_cast<std::uint64_t>(handleGeneration()) << 32) | handleSlot();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::span<const int> indices = mesh.triangles(s);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            TrianglePiece piece =
                splitTriangle(mesh, {indices[i], indices[i + 1], indices[i + 2]}, scale);
            const auto material =
                materials.empty() ? nullptr : materials[static_cast<std::size_t>(s)];
            eng::GameObject& object = makePiece(static_cast<int>(i / 3), piece.centre,
                                                std::move(piece.mesh), material, group);
            launch(object, piece.middle);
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

// A piece stands where its triangle is (its mesh is centred on the centre of
// the triangle's bounds, so its fitted box sits at the piece's own pose),
// turned as the object is.
eng::GameObject& ExplodeMesh::makePiece(int triangle, eng::Vec3 centre,
                                        std::shared_ptr<eng::Mesh> mesh,
                                        std::shared_ptr<eng::Material> material,
                                        std::uint64_t group) {
    eng::GameObject& piece = gameObject().scene().createObject("Tri" + std::to_string(triangle));
    const eng::Quat rotation = transform().rotation();
    piece.transform().setPosition(transform().position() + rotation * centre);
    piece.transform().setRotation(rotation);
    auto& renderer = piece.addComponent<eng::MeshRenderer>();
    if (material != nullptr) {
        renderer.sharedMaterials = {std::move(material)};
    }
    piece.addComponent<eng::MeshFilter>().sharedMesh = std::move(mesh);
    // The body comes first, so that the box joins the world as its part
    // straight away rather than as a static collider moved into it.
    piece.addComponent<eng::RigidBody>().passThroughGroup = group;
    // The box fits the piece's mesh as it is added; a triangle lying in an
    // axis plane must still get a box with some thickness.
    auto& box = piece.addComponent<eng::BoxCollider>();
    for (int axis = 0; axis < 3; ++axis) {
        box.size[axis] = std::max(box.size[axis], eng::BoxCollider::minFittedThickness);
    }
    return piece;
}

void ExplodeMesh::launch(eng::GameObject& piece, eng::Vec3 middle) {
    auto& body = *piece.getComponent<eng::RigidBody>();
    body.useGravity = false;
    const eng::Vec3 from = transform().position() + transform().rotation() * middle;
    body.addForce(blast(from, transform().position(), transform().up()));
    const int spin = eng::Random::range(LeastSpin, MostSpin + 1);
    body.addTorque(transform().up() * static_cast<float>(spin));
    eng::destroy(piece, PieceLifetime);
}
