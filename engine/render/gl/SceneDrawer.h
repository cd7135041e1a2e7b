#pragma once
// Draws the engine's scenes as a camera sees them: the terrains as lit
// height meshes, every mesh renderer's mesh with its materials (colour and
// main texture), and for an object with a solid collider and no mesh of its
// own its collider's box, sphere or capsule in a colour of its own, so
// every machine, rig, creature and plane shows where it is. Triggers are
// invisible volumes and are not drawn, nor the colliders of the body a view
// sits in (a first-person view would see only the inside of its capsule). Light comes from one
// fixed sun; fog fades what is far into the sky's colour.
//
// GPU copies are kept between pictures and follow the engine's assets by
// their change counts; assets gone are let go.
#include "engine/render/gl/GpuMesh.h"
#include "engine/render/gl/SceneView.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/TerrainMesh.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace eng {
class Engine;
class GameObject;
class Material;
class Mesh;
class TerrainData;
class Texture2D;
class Collider;
} // namespace eng

namespace eng::gl {

inline constexpr Vec3 skyColour{0.55f, 0.70f, 0.86f};

class SceneDrawer {
public:
    explicit SceneDrawer(const GlFunctions& gl);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    // Into the bound framebuffer, cleared to the sky first. Without a pose
    // only the sky shows.
    void draw(Engine& engine, const ViewSource& source, int width, int height);

    // The terrain meshes kept, for the update figures.
    const TerrainMesh* terrainMeshOf(const TerrainData& data) const;

    // The floor a frame is measured against: these triangles (in world
    // space) from the same view, one buffer, one call.
    void drawInOneCall(const GpuMesh& triangles, const ViewSource& source, int width, int height);
    // While set, every triangle drawn is also added here, in world space.
    void captureInto(MeshData* triangles) { capture_ = triangles; }

private:
    template <class Asset, class Copy> struct Kept {
        std::weak_ptr<const Asset> asset;
        std::uint64_t version = 0;
        std::unique_ptr<Copy> copy;
    };
    struct Texture;
    struct UploadedMesh;

    // Clears to the sky and sets the view; nothing when there is no pose.
    std::optional<ViewPoint> begin(const ViewSource& source, int width, int height);
    void drawObjects(Engine& engine, const ViewSource& source);
    void drawTree(const GameObject& object, const ViewSource& source);
    void drawObject(const GameObject& object, bool withColliders);
    void drawTerrains(const ViewPoint& view);
    // False when the object shows no mesh of its own.
    bool drawRenderer(const GameObject& object, const Mat4& world);
    void drawCollider(const Collider& collider, const Mat4& world, Vec3 colour);
    void drawShape(const GpuMesh& mesh, const Mat4& model, Vec3 colour);
    void drawRange(const GpuMesh& mesh, std::size_t first, std::size_t count);
    void capture(const GpuMesh& mesh, std::size_t first, std::size_t count);
    void setMaterial(const Material* material, Vec3 fallback);
    void setModel(const Mat4& model);
    const UploadedMesh& meshFor(const std::shared_ptr<const Mesh>& mesh);
    const Texture* textureFor(const std::shared_ptr<Texture2D>& texture);
    void forgetGoneAssets();

    const GlFunctions& gl_;
    ShaderProgram program_;
    GpuMesh cube_;
    GpuMesh sphere_;
    GpuMesh cylinder_;
    std::map<const void*, Kept<TerrainData, TerrainMesh>> terrains_;
    std::map<const void*, Kept<Mesh, UploadedMesh>> meshes_;
    std::map<const void*, Kept<Texture2D, Texture>> textures_;
    std::vector<TerrainMesh::Range> ranges_;
    Mat4 model_{1.0f};
    MeshData* capture_ = nullptr;
};

} // namespace eng::gl
