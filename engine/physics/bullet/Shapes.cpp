#include "engine/physics/bullet/Shapes.h"

#include "engine/physics/bullet/BulletMath.h"
#include "engine/render/Mesh.h"
#include "engine/terrain/TerrainData.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace eng::bullet {
namespace {

// Below this a dimension is too thin for the collision algorithms.
constexpr float smallest = 1e-4f;
// Bullet's default collision margin, kept unless the shape is thinner.
constexpr float defaultMargin = 0.04f;

// A usable length: finite, positive, not too thin. Notes what it fixed.
float usable(float value, const char* what, std::string& problem) {
    if (!std::isfinite(value)) {
        problem += std::string(what) + " is not a number; ";
        return smallest;
    }
    if (value < 0.0f) {
        problem += std::string(what) + " is negative; ";
    }
    return std::max(std::abs(value), smallest);
}

Vec3 usableCenter(Vec3 center, std::string& problem) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        problem += "center is not a number; ";
        return Vec3(0);
    }
    return center;
}

// The height field's scale and centre: the object's scale does not apply, the
// map's middle at half its height range sits at size / 2 from the corner.
void scaleHeightField(const ColliderShape& shape, ScaledShape& out) {
    out.heights = shape.heights;
    if (!out.heights) {
        out.problem += "there is no Terrain with terrain data on this object; ";
        return;
    }
    const float x = usable(shape.size.x, "size.x", out.problem);
    const float y = usable(shape.size.y, "size.y", out.problem);
    const float z = usable(shape.size.z, "size.z", out.problem);
    out.extent = Vec3(x, y, z);
    out.center = out.extent * 0.5f;
}

// Heights are normalised 0..1, so the field's range is fixed and a write
// never moves its bounds. Bullet reads the floats in place, row by row along
// x, rows along z: the engine's [z][x] order.
std::unique_ptr<btCollisionShape> makeHeightField(const ScaledShape& shape) {
    if (!shape.heights) {
        return std::make_unique<btEmptyShape>();
    }
    const int resolution = shape.heights->heightmapResolution();
    auto field = std::make_unique<btHeightfieldTerrainShape>(
        resolution, resolution, shape.heights->allHeights().data(), 0.0f, 1.0f, 1, false);
    const float cells = static_cast<float>(resolution - 1);
    field->setLocalScaling(
        btVector3(shape.extent.x / cells, shape.extent.y, shape.extent.z / cells));
    return field;
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The mesh's triangles with the object's scale applied; those with a corner
// that is not a number are left out (and noted).
void scaleMesh(const Mesh& mesh, Vec3 scale, ScaledShape& out) {
    out.triangles = true;
    out.center = Vec3(0);
    const std::span<const Vec3> vertices = mesh.vertices();
    const std::span<const Vec2> uv = mesh.uv();
    bool skipped = false;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::span<const int> indices = mesh.triangles(s);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            std::array<Vec3, 3> corner{};
            bool usableTriangle = true;
            for (std::size_t k = 0; k < 3; ++k) {
                const auto index = static_cast<std::size_t>(indices[i + k]);
                corner[k] = vertices[index] * scale;
                usableTriangle = usableTriangle && finite(corner[k]);
            }
            if (!usableTriangle) {
                skipped = true;
                corner.fill(Vec3(0)); // kept in place so the triangle numbers hold
            }
            for (std::size_t k = 0; k < 3; ++k) {
                const auto index = static_cast<std::size_t>(indices[i + k]);
                out.corners.push_back(corner[k]);
                out.cornerUvs.push_back(index < uv.size() ? uv[index] : Vec2(0));
            }
        }
    }
    if (skipped) {
        out.problem += "mesh '" + mesh.name + "' has vertices that are not numbers; ";
    }
    if (out.corners.empty()) {
        out.problem += "there is no MeshFilter with a mesh of triangles on this object; ";
    }
}

// Bullet's triangle mesh shape reads its triangles from an interface it does
// not own: this one carries them, made before the shape and gone after it.
struct TriangleStore {
    explicit TriangleStore(const ScaledShape& shape) {
        for (std::size_t i = 0; i + 2 < shape.corners.size(); i += 3) {
            triangles.addTriangle(toBullet(shape.corners[i]), toBullet(shape.corners[i + 1]),
                                  toBullet(shape.corners[i + 2]));
        }
    }
    btTriangleMesh triangles{true, false};
};

class OwnedMeshShape final : private TriangleStore, public btBvhTriangleMeshShape {
public:
    explicit OwnedMeshShape(const ScaledShape& shape)
        : TriangleStore(shape), btBvhTriangleMeshShape(&triangles, true) {}
};

std::unique_ptr<btCollisionShape> makeMesh(const ScaledShape& shape) {
    if (shape.corners.empty()) {
        return std::make_unique<btEmptyShape>();
    }
    return std::make_unique<OwnedMeshShape>(shape);
}

} // namespace

Vec2 textureCoordAt(const ScaledShape& shape, int triangle, Vec3 local) {
    const auto first = static_cast<std::size_t>(triangle) * 3;
    if (triangle < 0 || first + 2 >= shape.corners.size()) {
        return Vec2(0);
    }
    const Vec3 a = shape.corners[first];
    const Vec3 ab = shape.corners[first + 1] - a;
    const Vec3 ac = shape.corners[first + 2] - a;
    const Vec3 ap = local - a;
    const float abab = glm::dot(ab, ab);
    const float abac = glm::dot(ab, ac);
    const float acac = glm::dot(ac, ac);
    const float denominator = abab * acac - abac * abac;
    if (!(std::abs(denominator) > 0.0f)) {
        return shape.cornerUvs[first];
    }
    const float apab = glm::dot(ap, ab);
    const float apac = glm::dot(ap, ac);
    const float v = (acac * apab - abac * apac) / denominator;
    const float w = (abab * apac - abac * apab) / denominator;
    const float u = 1.0f - v - w;
    return shape.cornerUvs[first] * u + shape.cornerUvs[first + 1] * v +
           shape.cornerUvs[first + 2] * w;
}

bool surfaceHeight(const ScaledShape& shape, float x, float z, float& height) {
    if (!shape.heights) {
        return false;
    }
    const TerrainData& data = *shape.heights;
    const int last = data.heightmapResolution() - 1;
    const float gx = x / shape.extent.x * static_cast<float>(last);
    const float gz = z / shape.extent.z * static_cast<float>(last);
    if (!(gx >= 0.0f && gz >= 0.0f && gx <= static_cast<float>(last) &&
          gz <= static_cast<float>(last))) {
        return false;
    }
    const int x0 = std::min(static_cast<int>(gx), last - 1);
    const int z0 = std::min(static_cast<int>(gz), last - 1);
    const float fx = gx - static_cast<float>(x0);
    const float fz = gz - static_cast<float>(z0);
    const std::span<const float> h = data.allHeights();
    const auto at = [&](int dx, int dz) {
        return h[static_cast<std::size_t>(z0 + dz) * static_cast<std::size_t>(last + 1) +
                 static_cast<std::size_t>(x0 + dx)];
    };
    // Each cell is split along its diagonal from (1, 0) to (0, 1), as Bullet
    // splits it, and the height is read off the plane of its triangle.
    const float value =
        fx + fz <= 1.0f
            ? at(0, 0) + (at(1, 0) - at(0, 0)) * fx + (at(0, 1) - at(0, 0)) * fz
            : at(1, 1) + (at(0, 1) - at(1, 1)) * (1.0f - fx) + (at(1, 0) - at(1, 1)) * (1.0f - fz);
    height = value * shape.extent.y;
    return true;
}

bool staysApart(const ScaledShape& shape) {
    return shape.kind == ColliderShape::Kind::HeightField || shape.triangles;
}

ScaledShape scaleShape(const ColliderShape& shape, Vec3 scale) {
    ScaledShape out;
    out.kind = shape.kind;
    if (shape.isTriangleMesh()) {
        scaleMesh(*shape.mesh, scale, out);
        return out;
    }
    const Vec3 s = glm::abs(scale);
    out.center = usableCenter(shape.center, out.problem) * scale;
    switch (shape.kind) {
    case ColliderShape::Kind::Box: {
        // One at a time, so that the problems read in axis order.
        const float x = usable(shape.size.x * s.x, "size.x", out.problem);
        const float y = usable(shape.size.y * s.y, "size.y", out.problem);
        const float z = usable(shape.size.z * s.z, "size.z", out.problem);
        out.halfExtents = Vec3(x, y, z) * 0.5f;
        break;
    }
    case ColliderShape::Kind::Sphere:
        out.radius = usable(shape.size.x * std::max({s.x, s.y, s.z}), "radius", out.problem);
        break;
    case ColliderShape::Kind::Capsule:
        out.radius = usable(shape.size.x * std::max(s.x, s.z), "radius", out.problem);
        out.halfHeight = usable(shape.size.y * s.y, "height", out.problem) * 0.5f;
        // A capsule is never shorter than its two caps.
        out.halfHeight = std::max(out.halfHeight, out.radius);
        break;
    case ColliderShape::Kind::HeightField:
        out.center = Vec3(0);
        scaleHeightField(shape, out);
        break;
    }
    return out;
}

std::unique_ptr<btCollisionShape> makeShape(const ScaledShape& shape) {
    if (shape.triangles) {
        return makeMesh(shape);
    }
    switch (shape.kind) {
    case ColliderShape::Kind::Box: {
        auto box = std::make_unique<btBoxShape>(toBullet(shape.halfExtents));
        const float thinnest =
            std::min({shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z});
        box->setMargin(std::min(defaultMargin, thinnest * 0.5f));
        return box;
    }
    case ColliderShape::Kind::Sphere:
        return std::make_unique<btSphereShape>(shape.radius);
    case ColliderShape::Kind::Capsule:
        // Bullet's capsule height is the straight part between the caps.
        return std::make_unique<btCapsuleShape>(shape.radius,
                                                2.0f * (shape.halfHeight - shape.radius));
    case ColliderShape::Kind::HeightField:
        return makeHeightField(shape);
    }
    return nullptr;
}

bool containsPoint(const ScaledShape& shape, Vec3 local, float inflate) {
    if (shape.triangles) {
        return false; // a triangle mesh has no inside
    }
    switch (shape.kind) {
    case ColliderShape::Kind::Box: {
        const Vec3 d = glm::abs(local) - Vec3(inflate);
        return d.x <= shape.halfExtents.x && d.y <= shape.halfExtents.y &&
               d.z <= shape.halfExtents.z;
    }
    case ColliderShape::Kind::Sphere: {
        const float reach = shape.radius + inflate;
        return glm::dot(local, local) <= reach * reach;
    }
    case ColliderShape::Kind::Capsule: {
        const float reach = shape.halfHeight - shape.radius;
        const Vec3 onAxis(0.0f, std::clamp(local.y, -reach, reach), 0.0f);
        const Vec3 d = local - onAxis;
        const float inflated = shape.radius + inflate;
        return glm::dot(d, d) <= inflated * inflated;
    }
    case ColliderShape::Kind::HeightField: {
        // Below the surface counts as inside: a ray from under the ground
        // passes out of it, as from inside any other collider.
        const Vec3 fromCorner = local + shape.center;
        float surface = 0.0f;
        return surfaceHeight(shape, fromCorner.x, fromCorner.z, surface) &&
               fromCorner.y - inflate < surface;
    }
    }
    return false;
}

} // namespace eng::bullet
