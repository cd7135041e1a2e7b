#pragma once
// Breaks its object apart before the first frame: every triangle of its mesh
// becomes a piece of its own ("Tri" and the triangle's number within its
// sub-mesh) with the sub-mesh's material, a box collider and a weightless
// rigid body. The pieces are blown away from the object's position with a
// random spin and vanish a second later; the object itself goes at once.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <array>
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
    using Triangle = std::array<int, 3>;

    float scaleFactor() const;
    std::vector<std::shared_ptr<eng::Material>> sourceMaterials(int subMeshes);
    std::shared_ptr<eng::Mesh> pieceMesh(const eng::Mesh& source, const Triangle& corners,
                                         float scale) const;
    eng::GameObject& makePiece(int triangle, std::shared_ptr<eng::Mesh> mesh,
                               std::shared_ptr<eng::Material> material);
    void launch(eng::GameObject& piece, const eng::Mesh& mesh);
};
