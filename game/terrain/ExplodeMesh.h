#pragma once
// Breaks its object apart before the first frame: every triangle of its mesh
// becomes a piece of its own ("Tri" and the triangle's number within its
// sub-mesh) with the sub-mesh's material, a box collider and a weightless
// rigid body, standing where its triangle is. The pieces are blown away from
// the object's position with a random spin and vanish a second later; the
// object itself goes at once. The pieces of one break pass through each
// other and collide with everything else.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {
class GameObject;
class Material;
class Mesh;
} // namespace eng

class ExplodeMesh : public eng::BehaviourOf<ExplodeMesh> {
public:
    static constexpr float ExplosionForce = 100.0f;
    static constexpr float ExplosionRadius = 100.0f;
    static constexpr float PieceLifetime = 1.0f; // seconds
    static constexpr int LeastSpin = -10;        // the spin is a whole number in
    static constexpr int MostSpin = 9;           // LeastSpin..MostSpin

    void start() override;
    void DivideMesh();

private:
    float scaleFactor() const;
    std::vector<std::shared_ptr<eng::Material>> sourceMaterials(int subMeshes);
    eng::GameObject& makePiece(int triangle, eng::Vec3 centre, std::shared_ptr<eng::Mesh> mesh,
                               std::shared_ptr<eng::Material> material, std::uint64_t group);
    void launch(eng::GameObject& piece, eng::Vec3 middle);
};
