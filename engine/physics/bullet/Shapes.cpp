#include "engine/physics/bullet/Shapes.h"

#include "engine/physics/bullet/BulletMath.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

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

} // namespace

ScaledShape scaleShape(const ColliderShape& shape, Vec3 scale) {
    ScaledShape out;
    out.kind = shape.kind;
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
    }
    return out;
}

std::unique_ptr<btCollisionShape> makeShape(const ScaledShape& shape) {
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
    }
    return nullptr;
}

bool containsPoint(const ScaledShape& shape, Vec3 local, float inflate) {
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
    }
    return false;
}

} // namespace eng::bullet
