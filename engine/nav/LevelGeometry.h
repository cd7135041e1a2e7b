#pragma once
// What the navigation mesh is carved from: the level's terrains and static
// colliders as world-space triangles, handed out a region at a time so the
// mesh can be built tile by tile. Faces wind so that their front (the side
// that counts as the top of the ground) looks out of the solid.
//
// Colliders are solid all through, not shells: solidColumns() tells, column
// by column, where each one stands, so that no room is found inside a box.
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <vector>

namespace eng {

class TerrainData;
struct WorldShape;

// Triangles as the mesh builder takes them: x, y, z per vertex; three
// vertex indices per triangle.
struct TriangleSoup {
    std::vector<float> vertices;
    std::vector<int> triangles;

    void clear();
    int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    int addVertex(Vec3 v);
    void addTriangle(int a, int b, int c);
};

class LevelGeometry {
public:
    // A height map with sample (0, 0) at `corner` (each sample's height its
    // value times data.size().y above it). The same map at the same corner
    // is taken once.
    void addHeightMap(std::shared_ptr<const TerrainData> data, Vec3 corner);
    // A static collider's shape, as the physics world has it.
    void addShape(const WorldShape& shape);

    bool empty() const { return heightMaps_.empty() && solidTriangles() == 0; }
    Vec3 boundsMin() const { return min_; }
    Vec3 boundsMax() const { return max_; }

    // Appends to `out` every triangle that may reach into the column over
    // the rectangle [min, max] of x and z.
    void collect(Vec2 min, Vec2 max, TriangleSoup& out) const;

    // For a grid of `columns` x `rows` cells of side `cell` from `origin`
    // (x, z): fill(column, row, bottom, top) for each cell whose middle lies
    // under a collider, with the heights the collider spans there.
    using ColumnFill = std::function<void(int column, int row, float bottom, float top)>;
    void solidColumns(Vec2 origin, float cell, int columns, int rows, const ColumnFill& fill) const;

private:
    struct HeightMap {
        std::shared_ptr<const TerrainData> data;
        Vec3 corner;
    };
    struct Extent2 {
        Vec2 min;
        Vec2 max;
    };
    // A collider's faces in solids_, and the rectangle they cover.
    struct Solid {
        int first = 0;
        int count = 0;
        Extent2 extent;
    };
    int solidTriangles() const { return solids_.triangleCount(); }
    void grow(Vec3 point);
    void addBox(const WorldShape& shape);
    void addRound(Vec3 center, Quat rotation, float radius, float straightHalf);
    // A solid's face, wound so that its front looks along `outward`.
    void addFace(Vec3 a, Vec3 b, Vec3 c, Vec3 outward);
    void beginSolid();
    void endSolid();
    // Where the vertical line through `at` (x, z) enters and leaves a solid.
    bool spanOf(const Solid& solid, Vec2 at, float& bottom, float& top) const;
    void collectHeightMap(const HeightMap& map, Vec2 min, Vec2 max, TriangleSoup& out) const;

    std::vector<HeightMap> heightMaps_;
    TriangleSoup solids_;
    std::vector<Extent2> solidExtents_; // per triangle of solids_
    std::vector<Solid> solidShapes_;
    Vec3 min_{0};
    Vec3 max_{0};
    bool hasBounds_ = false;
};

} // namespace eng
