/*
 * Turns terrains and static colliders into world-space triangles and answers two questions about
 * them: which triangles reach over a rectangle, and between which heights a solid fills a grid
 * column. Height maps are held by pointer and cut into triangles when collect() asks for a region,
 * while colliders are triangulated on arrival into solids_. solidExtents_ runs parallel to those
 * triangles, and addShape() brackets a collider's faces with beginSolid() and endSolid(), so that
 * a Solid is one contiguous run that spanOf() can scan alone. Where a Vec2 stands for a place on
 * the ground, its y member holds world z.
 */
#include "engine/nav/LevelGeometry.h"

#include "engine/physics/WorldShape.h"
#include "engine/terrain/TerrainData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

namespace eng {
namespace {

// Round shapes as rings of this many points, this many rings per half.
constexpr int roundSegments = 12;
constexpr int roundRingsPerHalf = 3;

// The direction tells which side is the front and the length is twice the area, and addFace() uses
// both. For (0,0,0), (0,0,1), (1,0,0) the result is (0,1,0), so that order faces up.
Vec3 frontOf(Vec3 a, Vec3 b, Vec3 c) {
    return glm::cross(b - a, c - a);
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void TriangleSoup::clear() {
    vertices.clear();
    triangles.clear();
}

// Returns the new vertex's index, counted in vertices and not in floats: the first one returns 0.
// Equal points are not merged.
int TriangleSoup::addVertex(Vec3 v) {
    vertices.push_back(v.x);
    vertices.push_back(v.y);
    vertices.push_back(v.z);
    return vertexCount() - 1;
}

void TriangleSoup::addTriangle(int a, int b, int c) {
    triangles.push_back(a);
    triangles.push_back(b);
    triangles.push_back(c);
}

// The first point sets both corners. Without that, the zeros in min_ and max_ would stretch the
// bounds to the world origin.
void LevelGeometry::grow(Vec3 point) {
    if (!hasBounds_) {
        min_ = max_ = point;
        hasBounds_ = true;
        return;
    }
    min_ = glm::min(min_, point);
    max_ = glm::max(max_, point);
}

void LevelGeometry::addHeightMap(std::shared_ptr<const TerrainData> data, Vec3 corner) {
    if (!data || !finite(corner)) {
        return;
    }
    // The same terrain can arrive twice, as an active terrain and as a height field collider, and
    // would then be triangulated twice. A match needs the same data pointer and exactly the same
    // corner.
    for (const HeightMap& map : heightMaps_) {
        if (map.data == data && map.corner == corner) {
            return;
        }
    }
    const Vec3 size = data->size();
    const auto heights = data->allHeights();
    // The samples are fractions of size.y. With samples from 0.1 to 0.6 and size.y 50, the bounds
    // run from 5 to 30 above the corner.
    const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    grow(corner + Vec3(0, *low * size.y, 0));
    grow(corner + Vec3(size.x, *high * size.y, size.z));
    heightMaps_.push_back(HeightMap{std::move(data), corner});
}

void LevelGeometry::addShape(const WorldShape& shape) {
    if (!finite(shape.position)) {
        return;
    }
    // Height fields are open surfaces, so they stay out of the solids and solidColumns() does not
    // report them. The shape's rotation plays no part here.
    if (shape.kind == ColliderShape::Kind::HeightField) {
        addHeightMap(shape.heights, shape.position);
        return;
    }
    beginSolid();
    switch (shape.kind) {
    case ColliderShape::Kind::Box:
        addBox(shape);
        break;
    case ColliderShape::Kind::Sphere:
        addRound(shape.position, shape.rotation, shape.radius, 0.0f);
        break;
    case ColliderShape::Kind::Capsule:
        // halfHeight includes the round cap, so the straight part is what the radius leaves: 1.0
        // with radius 0.3 gives 0.7. With a radius of halfHeight or more it is 0 and the capsule
        // becomes a sphere.
        addRound(shape.position, shape.rotation, shape.radius,
                 std::max(shape.halfHeight - shape.radius, 0.0f));
        break;
    case ColliderShape::Kind::HeightField:
        break;
    }
    endSolid();
}

// Notes where the next solid's triangles start. Faces added until endSolid() count as its own, so
// two solids must not be interleaved.
void LevelGeometry::beginSolid() {
    Solid solid;
    solid.first = solids_.triangleCount();
    solidShapes_.push_back(solid);
}

void LevelGeometry::endSolid() {
    Solid& solid = solidShapes_.back();
    solid.count = solids_.triangleCount() - solid.first;
    // Faces without area are dropped, so a shape such as a sphere of radius 0 can end with none.
    // Its entry goes too, because the next line reads the first triangle's extent.
    if (solid.count == 0) {
        solidShapes_.pop_back();
        return;
    }
    solid.extent = solidExtents_[static_cast<std::size_t>(solid.first)];
    for (int t = solid.first; t < solid.first + solid.count; ++t) {
        solid.extent.min = glm::min(solid.extent.min, solidExtents_[t].min);
        solid.extent.max = glm::max(solid.extent.max, solidExtents_[t].max);
    }
}

void LevelGeometry::addFace(Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
    const Vec3 front = frontOf(a, b, c);
    if (glm::dot(front, front) < 1e-12f) {
        return; // no area: nothing to stand on or bump into
    }
    // Swapping two corners reverses the winding, so callers may pass the corners in either
    // direction as long as `outward` is right.
    if (glm::dot(front, outward) < 0.0f) {
        std::swap(b, c);
    }
    // The order in which the three arguments are evaluated is unspecified, so the vertices may be
    // stored in another order. The winding holds all the same, since each index is passed in its
    // own corner's position.
    solids_.addTriangle(solids_.addVertex(a), solids_.addVertex(b), solids_.addVertex(c));
    Extent2 extent{Vec2(a.x, a.z), Vec2(a.x, a.z)};
    for (Vec3 p : {a, b, c}) {
        extent.min = glm::min(extent.min, Vec2(p.x, p.z));
        extent.max = glm::max(extent.max, Vec2(p.x, p.z));
        grow(p);
    }
    // Pushed once for each triangle kept, which keeps solidExtents_[t] in step with triangle t. A
    // triangle added to solids_ by another route would break that pairing.
    solidExtents_.push_back(extent);
}

void LevelGeometry::addBox(const WorldShape& shape) {
    const Vec3 h = shape.halfExtents;
    std::array<Vec3, 8> corner{};
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the index choose the positive side of x, y and z: corner 5 (binary
        // 101) is +x, -y, +z. The face table below relies on this numbering; its +x face lists 1,
        // 3, 7, 5, the corners with bit 0 set.
        const Vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        corner[i] = shape.position + shape.rotation * local;
    }
    // Each face: four corners going round it, and the axis it faces along.
    struct Face {
        std::array<int, 4> c;
        Vec3 axis;
    };
    static constexpr std::array<Face, 6> faces{{
        {{1, 3, 7, 5}, {1, 0, 0}},
        {{0, 4, 6, 2}, {-1, 0, 0}},
        {{2, 6, 7, 3}, {0, 1, 0}},
        {{0, 1, 5, 4}, {0, -1, 0}},
        {{4, 5, 7, 6}, {0, 0, 1}},
        {{0, 2, 3, 1}, {0, 0, -1}},
    }};
    for (const Face& f : faces) {
        const Vec3 outward = shape.rotation * f.axis;
        // The quad is split along the diagonal from its first to its third corner, which works
        // because the table lists the corners in order round the face.
        addFace(corner[f.c[0]], corner[f.c[1]], corner[f.c[2]], outward);
        addFace(corner[f.c[0]], corner[f.c[2]], corner[f.c[3]], outward);
    }
}

// A sphere (straightHalf 0) or a capsule along its local y: rings of points
// from the top pole to the bottom one, the upper half raised and the lower
// half lowered by straightHalf.
void LevelGeometry::addRound(Vec3 center, Quat rotation, float radius, float straightHalf) {
    // Written as a negation so that a NaN radius is turned away as well.
    if (!(radius > 0.0f) || !std::isfinite(straightHalf)) {
        return;
    }
    constexpr int ringsPerHalf = roundRingsPerHalf + 1; // pole to equator, both included
    std::array<std::array<Vec3, roundSegments>, ringsPerHalf * 2> rings{};
    std::array<Vec3, ringsPerHalf * 2> axisPoints{};
    for (int r = 0; r < ringsPerHalf * 2; ++r) {
        const bool upper = r < ringsPerHalf;
        // With 3 rings per half the angle grows by 30 degrees a step. Rings 0 to 3 run from 0 to
        // 90 degrees and rings 4 to 7 from 90 to 180, so the equator appears twice: the band
        // between is a capsule's straight side, and in a sphere it has no area and addFace() drops
        // it.
        const int step = upper ? r : r - 1; // the lower half starts at the equator again
        const float polar =
            std::numbers::pi_v<float> * 0.5f * float(step) / float(roundRingsPerHalf);
        const float y = std::cos(polar) * radius + (upper ? straightHalf : -straightHalf);
        const float across = std::sin(polar) * radius;
        axisPoints[r] = center + rotation * Vec3(0, upper ? straightHalf : -straightHalf, 0);
        for (int s = 0; s < roundSegments; ++s) {
            const float around = 2.0f * std::numbers::pi_v<float> * float(s) / float(roundSegments);
            const Vec3 local(std::cos(around) * across, y, std::sin(around) * across);
            rings[r][s] = center + rotation * local;
        }
    }
    for (int r = 0; r + 1 < ringsPerHalf * 2; ++r) {
        for (int s = 0; s < roundSegments; ++s) {
            const int next = (s + 1) % roundSegments;
            const Vec3 a = rings[r][s], b = rings[r][next];
            const Vec3 c = rings[r + 1][next], d = rings[r + 1][s];
            const Vec3 middle = (a + b + c + d) * 0.25f;
            // Measured from the axis beside the band and not from the centre, so on a capsule's
            // straight side it points squarely outward. At a pole two of the four points meet, and
            // addFace() discards the triangle left without area.
            const Vec3 outward = middle - (axisPoints[r] + axisPoints[r + 1]) * 0.5f;
            addFace(a, b, c, outward);
            addFace(a, c, d, outward);
        }
    }
}

void LevelGeometry::collect(Vec2 min, Vec2 max, TriangleSoup& out) const {
    for (const HeightMap& map : heightMaps_) {
        collectHeightMap(map, min, max, out);
    }
    for (std::size_t t = 0; t < solidExtents_.size(); ++t) {
        const Extent2& e = solidExtents_[t];
        // Touching the rectangle counts as reaching it, so a triangle on the border of two regions
        // is handed out for both.
        if (e.max.x < min.x || e.min.x > max.x || e.max.y < min.y || e.min.y > max.y) {
            continue;
        }
        int index[3];
        for (int k = 0; k < 3; ++k) {
            const std::size_t v = static_cast<std::size_t>(solids_.triangles[t * 3 + k]) * 3;
            // Vertices are copied afresh for each triangle, because indices into solids_ mean
            // nothing in `out`, which may already hold other geometry.
            index[k] = out.addVertex(
                Vec3(solids_.vertices[v], solids_.vertices[v + 1], solids_.vertices[v + 2]));
        }
        out.addTriangle(index[0], index[1], index[2]);
    }
}

void LevelGeometry::solidColumns(Vec2 origin, float cell, int columns, int rows,
                                 const ColumnFill& fill) const {
    const Vec2 end = origin + Vec2(float(columns), float(rows)) * cell;
    for (const Solid& solid : solidShapes_) {
        const Extent2& e = solid.extent;
        if (e.max.x < origin.x || e.min.x > end.x || e.max.y < origin.y || e.min.y > end.y) {
            continue;
        }
        // The solid's rectangle is cut down to the grid's cells. With origin 0, cell 0.5 and an
        // extent from 1.2 to 2.6 the columns are 2 to 5; the middle of column 5 is at 2.75,
        // outside the solid, and spanOf() rejects it.
        const int c0 = std::max(0, static_cast<int>(std::floor((e.min.x - origin.x) / cell)));
        const int c1 =
            std::min(columns - 1, static_cast<int>(std::floor((e.max.x - origin.x) / cell)));
        const int r0 = std::max(0, static_cast<int>(std::floor((e.min.y - origin.y) / cell)));
        const int r1 =
            std::min(rows - 1, static_cast<int>(std::floor((e.max.y - origin.y) / cell)));
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const Vec2 middle = origin + (Vec2(float(c), float(r)) + 0.5f) * cell;
                float bottom = 0.0f;
                float top = 0.0f;
                if (spanOf(solid, middle, bottom, top)) {
                    // Solids that overlap report the same cell separately; their spans are not
                    // merged.
                    fill(c, r, bottom, top);
                }
            }
        }
    }
}

// The lowest and highest faces of the solid over the point: a convex solid
// is filled between them.
bool LevelGeometry::spanOf(const Solid& solid, Vec2 at, float& bottom, float& top) const {
    bool hit = false;
    for (int t = solid.first; t < solid.first + solid.count; ++t) {
        const Extent2& e = solidExtents_[t];
        if (at.x < e.min.x || at.x > e.max.x || at.y < e.min.y || at.y > e.max.y) {
            continue;
        }
        Vec3 v[3];
        for (int k = 0; k < 3; ++k) {
            const std::size_t i = static_cast<std::size_t>(solids_.triangles[t * 3 + k]) * 3;
            v[k] = Vec3(solids_.vertices[i], solids_.vertices[i + 1], solids_.vertices[i + 2]);
        }
        const Vec2 a(v[0].x, v[0].z), b(v[1].x, v[1].z), c(v[2].x, v[2].z);
        // Twice the signed area seen from above. Dividing by it cancels the sign, so faces
        // pointing up and down pass the same test below.
        const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::abs(area) < 1e-9f) {
            continue; // seen edge on from above
        }
        // u and w are the weights of b and c. For a (0,0), b (2,0), c (0,2) and the point
        // (0.5,0.5) the area is 4 and both are 0.25; their sum is under 1, so the point is inside.
        const float u = ((at.x - a.x) * (c.y - a.y) - (c.x - a.x) * (at.y - a.y)) / area;
        const float w = ((b.x - a.x) * (at.y - a.y) - (at.x - a.x) * (b.y - a.y)) / area;
        if (u < 0.0f || w < 0.0f || u + w > 1.0f) {
            continue;
        }
        const float y = v[0].y + u * (v[1].y - v[0].y) + w * (v[2].y - v[0].y);
        // A line through an edge shared by two faces hits both at about the same height, which
        // minimum and maximum absorb. With no hit at all, bottom and top keep the caller's values.
        bottom = hit ? std::min(bottom, y) : y;
        top = hit ? std::max(top, y) : y;
        hit = true;
    }
    return hit;
}

// The cells of the map under the rectangle, two triangles each, facing up.
void LevelGeometry::collectHeightMap(const HeightMap& map, Vec2 min, Vec2 max,
                                     TriangleSoup& out) const {
    const TerrainData& data = *map.data;
    const Vec3 size = data.size();
    const int last = data.heightmapResolution() - 1;
    const float dx = size.x / float(last);
    const float dz = size.z / float(last);
    // Turns a distance from the corner into a sample index, rounding outward so that cells partly
    // under the rectangle are included. At 2 m spacing, 3 to 7 m becomes samples 1 to 4, which is
    // three cells. Clamping comes before the conversion to int, since a float too large for int
    // has no defined result.
    auto cell = [last](float offset, float spacing, bool up) {
        const float c = offset / spacing;
        const float rounded = up ? std::ceil(c) : std::floor(c);
        return static_cast<int>(std::clamp(rounded, 0.0f, float(last)));
    };
    const int x0 = cell(min.x - map.corner.x, dx, false);
    const int x1 = cell(max.x - map.corner.x, dx, true);
    const int z0 = cell(min.y - map.corner.z, dz, false);
    const int z1 = cell(max.y - map.corner.z, dz, true);
    // A rectangle wholly off the map clamps to the same index at both ends and gives no cells.
    if (x0 >= x1 || z0 >= z1) {
        return;
    }
    const std::span<const float> heights = data.allHeights();
    // `out` may already hold vertices, so the indices made by at() start from here.
    const int first = out.vertexCount();
    const int columns = x1 - x0 + 1;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const float h = heights[static_cast<std::size_t>(z) * (last + 1) + x];
            out.addVertex(map.corner + Vec3(float(x) * dx, h * size.y, float(z) * dz));
        }
    }
    auto at = [&](int x, int z) {
        return first + (z - z0) * columns + (x - x0);
    };
    for (int z = z0; z < z1; ++z) {
        for (int x = x0; x < x1; ++x) {
            // (x, z), (x, z + 1), (x + 1, z) faces up.
            out.addTriangle(at(x, z), at(x, z + 1), at(x + 1, z));
            out.addTriangle(at(x + 1, z), at(x, z + 1), at(x + 1, z + 1));
        }
    }
}

} // namespace eng
