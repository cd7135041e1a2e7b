#pragma once
// Draws the engine's scenes as a camera sees them: the terrains as lit
// height meshes, every mesh renderer's mesh with its materials (colour and
// main texture), and for an object with a solid collider and no mesh of its
// own its collider's box, sphere or capsule in a colour of its own, so
// every machine, rig, creature and plane shows where it is. A material
// whose colour's alpha is below 1 is blended over what is behind it, drawn
// after the solid world, farthest first. Triggers are
// invisible volumes and are not drawn, nor the colliders of the body a view
// sits in (a first-person view would see only the inside of its capsule). A
// view's backdrop, in the colour of unpainted ground, shows only where
// nothing else is drawn. Light comes from one
// fixed sun; fog fades what is far into the sky's colour.
//
// GPU copies are kept between pictures and follow the engine's assets by
// their change counts; assets gone are let go.
#include "engine/render/gl/GpuMesh.h"
#include "engine/render/gl/SceneView.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/TerrainMesh.h"
#include "engine/render/gl/TextureCache.h"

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
    // The engine's textures sent to the GPU so far.
    std::uint64_t textureUploads() const { return textures_.uploads(); }

private:
    template <class Asset, class Copy> struct Kept {
        std::weak_ptr<const Asset> asset;
        std::uint64_t version = 0;
        std::unique_ptr<Copy> copy;
    };
    struct UploadedMesh;
    // A sub-mesh held back to be blended after the solid world.
    struct SeeThrough {
        const GpuMesh* mesh = nullptr;
        std::size_t first = 0;
        std::size_t count = 0;
        Mat4 world{1.0f};
        const Material* material = nullptr;
        Vec3 fallback{1.0f};
    };

    // Clears to the sky and sets the view; nothing when there is no pose.
    std::optional<ViewPoint> begin(const ViewSource& source, int width, int height);
    void drawBackdrop(Engine& engine, const ViewSource& source, const ViewPoint& view);
    void drawObjects(Engine& engine, const ViewSource& source);
    void drawTree(const GameObject& object, const ViewSource& source);
    void drawObject(const GameObject& object, bool withColliders);
    void drawTerrains(const ViewPoint& view);
    void drawSeeThrough(Vec3 eye);
    // False when the object shows no mesh of its own.
    bool drawRenderer(const GameObject& object, const Mat4& world);
    void drawCollider(const Collider& collider, const Mat4& world, Vec3 colour);
    void drawShape(const GpuMesh& mesh, const Mat4& model, Vec3 colour);
    void drawRange(const GpuMesh& mesh, std::size_t first, std::size_t count);
    void capture(const GpuMesh& mesh, std::size_t first, std::size_t count);
    void setMaterial(const Material* material, Vec3 fallback);
    void setModel(const Mat4& model);
    const UploadedMesh& meshFor(const std::shared_ptr<const Mesh>& mesh);
    void forgetGoneAssets();

    const GlFunctions& gl_;
    ShaderProgram program_;
    GpuMesh cube_;
    GpuMesh sphere_;
    GpuMesh cylinder_;
    std::map<const void*, Kept<TerrainData, TerrainMesh>> terrains_;
    std::map<const void*, Kept<Mesh, UploadedMesh>> meshes_;
    TextureCache textures_;
    std::vector<TerrainMesh::Range> ranges_;
    std::vector<SeeThrough> seeThrough_;
    Mat4 model_{1.0f};
    MeshData* capture_ = nullptr;
    std::optional<Vec3> backdropColour_;
};

} // namespace eng::gl
