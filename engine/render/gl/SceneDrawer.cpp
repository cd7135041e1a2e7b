/*
 * Draws the scenes from one view with a single shader program. A picture starts with begin(),
 * which clears the target and sets the view's uniforms; then come terrains, solid objects, the
 * backdrop and last the see-through parts, which were queued while walking the objects. Before a
 * draw, setModel() and setMaterial() set the uniforms it uses, and drawRange() issues it and, when
 * asked, records its triangles in world space. GPU copies of meshes and terrains are cached by
 * asset address and checked against the asset itself, so a new asset at an old address gets its
 * own copy.
 */
#include "engine/render/gl/SceneDrawer.h"

#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/TerrainPaint.h"
#include "engine/render/gl/UnitShapes.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>

namespace eng::gl {
namespace {

// The uniform names here and in the fragment shader are looked up as strings by begin(),
// setModel(), setMaterial(), drawTerrains() and drawBackdrop(); rename them together. World
// position is passed on because light, height shading and fog are worked out in world space.
constexpr const char* vertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec3 tint;
uniform mat4 model;
uniform mat3 normalMatrix;
uniform mat4 viewProjection;
out vec3 worldPosition;
out vec3 worldNormal;
out vec2 texCoord;
out vec3 vertexTint;
void main() {
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    worldNormal = normalMatrix * normal;
    texCoord = uv;
    vertexTint = tint;
    gl_Position = viewProjection * world;
}
)";

// Lit from both sides (a mesh's winding is not ours to trust), tinted by
// the vertex (a terrain's paint), textured when asked, darker where lower
// when shading a terrain by height, fogged to the sky with distance; the
// colour's alpha is kept for blending.
constexpr const char* fragmentShader = R"(#version 330 core
in vec3 worldPosition;
in vec3 worldNormal;
in vec2 texCoord;
in vec3 vertexTint;
uniform vec4 colour;
uniform int textured;
uniform sampler2D mainTexture;
uniform vec2 textureOffset;
uniform int shadeByHeight;
uniform vec2 heightRange;
uniform vec3 sunDirection;
uniform vec3 eye;
uniform vec3 sky;
uniform vec2 fogRange;
out vec4 fragment;
void main() {
    vec3 n = normalize(worldNormal);
    if (dot(n, eye - worldPosition) < 0.0) {
        n = -n;
    }
    float light = 0.45 + 0.55 * max(dot(n, -sunDirection), 0.0);
    vec4 base = colour * vec4(vertexTint, 1.0);
    if (textured == 1) {
        base *= texture(mainTexture, texCoord + textureOffset);
    }
    if (shadeByHeight == 1) {
        float span = heightRange.y - heightRange.x;
        float depth = span > 0.01 ? (heightRange.y - worldPosition.y) / span : 0.0;
        base.rgb *= mix(1.0, 0.5, clamp(depth, 0.0, 1.0));
    }
    float fog = clamp((length(worldPosition - eye) - fogRange.x) / (fogRange.y - fogRange.x),
                      0.0, 1.0);
    fragment = vec4(mix(base.rgb * light, sky, fog), base.a);
}
)";

// The way the light travels, downwards; the fragment shader negates it to point at the sun.
const Vec3 sunDirection = glm::normalize(Vec3(-0.4f, -1.0f, 0.3f));
constexpr Vec3 white{1.0f};
// Fog begins this share of the way to the far plane.
constexpr float fogStartShare = 0.35f;

// A colour of its own for each object, from its name hashed to a hue, so a
// machine's parts stand apart from one another.
Vec3 colourOf(const GameObject& object) {
    const std::size_t hash = std::hash<std::string_view>{}(object.name);
    // A hash ending at 90 of 360 gives hue 1.5 and x 0.5, so pure is (0.5, 1, 0) and the result
    // (0.55, 0.85, 0.25).
    const float hue = static_cast<float>(hash % 360u) / 60.0f;
    const float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
    const Vec3 pure = hue < 1   ? Vec3(1, x, 0)
                      : hue < 2 ? Vec3(x, 1, 0)
                      : hue < 3 ? Vec3(0, 1, x)
                      : hue < 4 ? Vec3(0, x, 1)
                      : hue < 5 ? Vec3(x, 0, 1)
                                : Vec3(1, 0, x);
    // Keeps each channel between 0.25 and 0.85, so no object comes out black or glaring.
    return 0.25f + 0.6f * pure;
}

// Joins the sub-meshes' indices into one list and appends to ranges where each begins and how many
// it has: sub-meshes of 6 and 3 indices give (0, 6) and (6, 3). An empty sub-mesh still gets a
// range, so positions in ranges stay equal to sub-mesh numbers.
MeshData meshDataOf(const Mesh& mesh, std::vector<std::pair<std::size_t, std::size_t>>& ranges) {
    MeshData data;
    const auto& positions = mesh.vertices();
    data.vertices.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        data.vertices[i].position = positions[i];
        // A Vertex starts with an upward normal; it must be zero here or the face sums below would
        // lean upwards.
        data.vertices[i].normal = Vec3(0);
        // A mesh may have fewer texture coordinates than positions; the remaining vertices keep
        // (0, 0).
        if (i < mesh.uv().size()) {
            data.vertices[i].uv = mesh.uv()[i];
        }
    }
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
        const std::size_t first = data.indices.size();
        for (const int index : mesh.triangles(sub)) {
            data.indices.push_back(static_cast<std::uint32_t>(index));
        }
        ranges.emplace_back(first, data.indices.size() - first);
    }
    // Given normals count only when there is one for each position; otherwise they are ignored and
    // worked out from the faces.
    if (mesh.normals().size() == positions.size()) {
        for (std::size_t i = 0; i < positions.size(); ++i) {
            data.vertices[i].normal = mesh.normals()[i];
        }
        return data;
    }
    // No normals given: each vertex gets the sum of its triangles' faces.
    for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3) {
        Vertex& a = data.vertices[data.indices[i]];
        Vertex& b = data.vertices[data.indices[i + 1]];
        Vertex& c = data.vertices[data.indices[i + 2]];
        // Left at its full length, which is twice the triangle's area, so large faces weigh more
        // in a shared vertex's normal.
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += face;
        b.normal += face;
        c.normal += face;
    }
    for (Vertex& vertex : data.vertices) {
        const float length = glm::length(vertex.normal);
        // A vertex in no triangle, or whose faces cancel out, has a zero sum; it points up instead
        // of being divided by zero.
        vertex.normal = length > 0.0f ? vertex.normal / length : Vec3(0, 1, 0);
    }
    return data;
}

// A first-person view sits inside its own body: the colliders of the view's
// object and of its parents are not drawn.
bool carriesTheView(const GameObject& object, const ViewSource& source) {
    // Walks from the view's transform up to the root; without a pose the answer is false.
    for (const Transform* t = source.pose; t != nullptr; t = t->parent()) {
        if (&t->gameObject() == &object) {
            return true;
        }
    }
    return false;
}

} // namespace

// A mesh asset's triangles and where each sub-mesh's indices are.
struct SceneDrawer::UploadedMesh : GpuMesh {
    UploadedMesh(const GlFunctions& gl, const MeshData& data,
                 std::vector<std::pair<std::size_t, std::size_t>> ranges)
        : GpuMesh(gl, data), subMeshes(std::move(ranges)) {}
    // Pairs of first index and index count, in sub-mesh order; drawRenderer() uses the same number
    // to ask for the material.
    std::vector<std::pair<std::size_t, std::size_t>> subMeshes;
};

SceneDrawer::SceneDrawer(const GlFunctions& gl)
    : gl_(gl), program_(gl, vertexShader, fragmentShader), cube_(gl, unitCube()),
      sphere_(gl, unitSphere()), cylinder_(gl, unitCylinder()), textures_(gl) {}

SceneDrawer::~SceneDrawer() = default;

// The order matters: the backdrop relies on the depth the solid world has written, and see-through
// parts blend over what is already there. Without a view the picture is only cleared to the sky.
void SceneDrawer::draw(Engine& engine, const ViewSource& source, int width, int height) {
    forgetGoneAssets();
    if (const std::optional<ViewPoint> view = begin(source, width, height)) {
        drawTerrains(*view);
        drawObjects(engine, source);
        drawBackdrop(engine, source, *view);
        drawSeeThrough(view->eye);
    }
    textures_.endPicture();
    gl_.glBindVertexArray(0);
}

// The captured vertices are already in world space, so the model matrix is the identity. White
// leaves each vertex's own tint as it is, and no texture is bound, so the whole mesh goes out in
// one draw.
void SceneDrawer::drawInOneCall(const GpuMesh& triangles, const ViewSource& source, int width,
                                int height) {
    if (begin(source, width, height)) {
        setModel(Mat4(1.0f));
        setMaterial(nullptr, white);
        triangles.draw();
    }
    gl_.glBindVertexArray(0);
}

std::optional<ViewPoint> SceneDrawer::begin(const ViewSource& source, int width, int height) {
    gl_.glClearColor(skyColour.r, skyColour.g, skyColour.b, 1.0f);
    // The depth buffer is cleared only while depth writes are on, which is why drawBackdrop() and
    // drawSeeThrough() switch them on again when they finish.
    gl_.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Clearing comes before this check, so a view without a pose still gives a clean sky and not
    // the previous picture.
    if (source.pose == nullptr) {
        return std::nullopt;
    }
    const ViewPoint view =
        viewFrom(source, static_cast<float>(width) / static_cast<float>(std::max(height, 1)));
    gl_.glEnable(GL_DEPTH_TEST);
    gl_.glDepthFunc(GL_LESS);
    gl_.glDisable(GL_BLEND);
    // The glUniform calls act on the program in use, so this has to come before them.
    program_.use();
    const Mat4 viewProjection = view.projection * view.view;
    gl_.glUniformMatrix4fv(program_.uniform("viewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
    gl_.glUniform3fv(program_.uniform("sunDirection"), 1, glm::value_ptr(sunDirection));
    gl_.glUniform3fv(program_.uniform("eye"), 1, glm::value_ptr(view.eye));
    gl_.glUniform3fv(program_.uniform("sky"), 1, glm::value_ptr(skyColour));
    // With a far plane of 1000, fog starts at 350, is half way at 675 and hides everything at
    // 1000.
    const Vec2 fog(view.farPlane * fogStartShare, view.farPlane);
    gl_.glUniform2fv(program_.uniform("fogRange"), 1, glm::value_ptr(fog));
    // Texture unit 0, the one setMaterial() binds to.
    gl_.glUniform1i(program_.uniform("mainTexture"), 0);
    return view;
}

// Also remembers the matrix for capture(), which needs the one the current draw uses. Normals take
// the inverse transpose so that they stay at right angles to surfaces under uneven scaling: a
// model stretched by 2 along x has its normals' x halved.
void SceneDrawer::setModel(const Mat4& model) {
    model_ = model;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    gl_.glUniformMatrix4fv(program_.uniform("model"), 1, GL_FALSE, glm::value_ptr(model));
    gl_.glUniformMatrix3fv(program_.uniform("normalMatrix"), 1, GL_FALSE,
                           glm::value_ptr(normalMatrix));
}

// The fallback colour is used only without a material; a material brings its own colour, with
// alpha held to 0 to 1. A texture of 0 means untextured, and the shader then ignores the offset
// and the sampler.
void SceneDrawer::setMaterial(const Material* material, Vec3 fallback) {
    const GLuint texture = material != nullptr && material->mainTexture
                               ? textures_.of(*material->mainTexture, TextureEdges::Repeat)
                               : 0;
    const float colour[] = {material != nullptr ? material->color.r : fallback.r,
                            material != nullptr ? material->color.g : fallback.g,
                            material != nullptr ? material->color.b : fallback.b,
                            material != nullptr ? std::clamp(material->color.a, 0.0f, 1.0f) : 1.0f};
    gl_.glUniform4fv(program_.uniform("colour"), 1, colour);
    gl_.glUniform1i(program_.uniform("textured"), texture != 0 ? 1 : 0);
    // Turned off for each material, so height shading does not leak from a terrain to the next
    // object; drawTerrains() must therefore turn it on after calling this.
    gl_.glUniform1i(program_.uniform("shadeByHeight"), 0);
    if (texture != 0) {
        const Vec2 offset = material->textureOffset(Material::mainTextureName);
        gl_.glUniform2fv(program_.uniform("textureOffset"), 1, glm::value_ptr(offset));
        gl_.glActiveTexture(GL_TEXTURE0);
        gl_.glBindTexture(GL_TEXTURE_2D, texture);
    }
}

void SceneDrawer::drawTerrains(const ViewPoint& view) {
    for (const Terrain* terrain : Terrain::activeTerrains()) {
        if (!terrain->terrainData) {
            continue;
        }
        const TerrainData& data = *terrain->terrainData;
        auto& kept = terrains_[&data];
        // The map's key is only an address. Comparing the remembered asset with the present one
        // catches new terrain data placed where freed data used to be.
        if (!kept.copy || kept.asset.lock() != terrain->terrainData) {
            kept.asset = terrain->terrainData;
            kept.copy = std::make_unique<TerrainMesh>(gl_, data);
        }
        kept.copy->update(data);
        // Only the position is used: a terrain is neither turned nor scaled by its transform.
        const Vec3 origin = terrain->gameObject().transform().position();
        setModel(glm::translate(Mat4(1.0f), origin));
        setMaterial(nullptr, white); // the paint is in the vertices
        gl_.glUniform1i(program_.uniform("shadeByHeight"), 1);
        // The shader compares world heights, so the origin is added. Heights 0 to 40 on an origin
        // at 10 give the range 10 to 50; ground at 30 is then half way down and is drawn at 0.75
        // brightness.
        const Vec2 heights(origin.y + kept.copy->lowest(), origin.y + kept.copy->highest());
        gl_.glUniform2fv(program_.uniform("heightRange"), 1, glm::value_ptr(heights));
        const Mat4 fromTerrain = view.projection * view.view * glm::translate(Mat4(1.0f), origin);
        // The ranges are worked out in the terrain's own space, so the eye is moved into it and
        // the matrix includes the terrain's shift.
        kept.copy->visibleRanges(view.eye - origin, fromTerrain, ranges_);
        for (const TerrainMesh::Range& range : ranges_) {
            drawRange(kept.copy->mesh(), range.first, range.count);
        }
    }
}

// The backdrop is drawn after the solid world, at the far plane's depth,
// so it fills only what nothing else covers and costs no shading elsewhere.
// Its bodies show in the colour of unpainted ground.
void SceneDrawer::drawBackdrop(Engine& engine, const ViewSource& source, const ViewPoint& view) {
    if (!source.backdrop) {
        return;
    }
    Mat4 farthest = view.projection;
    // glm stores columns first, so this copies the w row over the z row. Depth after the division
    // is then 1 for any vertex, while x and y stay as they were.
    for (int column = 0; column < 4; ++column) {
        farthest[column][2] = farthest[column][3]; // depth = w: the far plane
    }
    const Mat4 flattened = farthest * view.view;
    gl_.glUniformMatrix4fv(program_.uniform("viewProjection"), 1, GL_FALSE,
                           glm::value_ptr(flattened));
    // The cleared depth is 1 too, so GL_LESS would reject the whole backdrop; GL_LEQUAL lets it
    // through where nothing solid was drawn.
    gl_.glDepthFunc(GL_LEQUAL);
    ViewSource backdrop = source;
    // drawTree() skips whatever the backdrop test picks out, so the test is removed from this copy
    // or nothing would be drawn here.
    backdrop.backdrop = nullptr;
    const auto wanted = source.backdrop;
    const auto hidden = source.hidden;
    // The backdrop writes no depth, so see-through parts are still tested against the solid world
    // alone.
    gl_.glDepthMask(GL_FALSE);
    // While this is set, drawObject() uses it for colliders in place of the colour from the
    // object's name.
    backdropColour_ = snowColour;
    for (Scene* scene : {&engine.persistentScene(), engine.activeScene()}) {
        if (scene == nullptr) {
            continue;
        }
        // Goes over the scene's objects and not only its roots, since a backdrop object may sit
        // below one that is not; drawTree() then takes in its children.
        for (const GameObject* object : scene->objectsInOrder()) {
            if (wanted(*object) && object->activeInHierarchy() && !object->destroyPending() &&
                !(hidden && hidden(*object))) {
                drawTree(*object, backdrop);
            }
        }
    }
    backdropColour_.reset();
    gl_.glDepthMask(GL_TRUE);
    gl_.glDepthFunc(GL_LESS);
    const Mat4 viewProjection = view.projection * view.view;
    // The see-through parts come next and need the true projection, not the flattened one.
    gl_.glUniformMatrix4fv(program_.uniform("viewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
}

// The persistent scene is drawn along with the active one, which may be null.
void SceneDrawer::drawObjects(Engine& engine, const ViewSource& source) {
    for (Scene* scene : {&engine.persistentScene(), engine.activeScene()}) {
        if (scene == nullptr) {
            continue;
        }
        for (const GameObject* root : scene->roots()) {
            drawTree(*root, source);
        }
    }
}

// Stopping here leaves out the whole subtree, so children of a hidden, inactive or dying object
// are not drawn either. Backdrop objects are left for drawBackdrop().
void SceneDrawer::drawTree(const GameObject& object, const ViewSource& source) {
    if (!object.activeInHierarchy() || object.destroyPending() ||
        (source.hidden && source.hidden(object)) || (source.backdrop && source.backdrop(object))) {
        return;
    }
    // Only the colliders of an object that carries the view are left out; its mesh, if it has one,
    // and its children are still drawn.
    drawObject(object, !carriesTheView(object, source));
    for (const GameObject* child : object.children()) {
        drawTree(*child, source);
    }
}

void SceneDrawer::drawObject(const GameObject& object, bool withColliders) {
    const Mat4 world = worldMatrix(object.transform());
    // Colliders stand in for objects without a drawable mesh: once drawRenderer() has handled the
    // object, its collider shapes are not shown.
    if (drawRenderer(object, world) || !withColliders) {
        return;
    }
    const Vec3 colour = backdropColour_.value_or(colourOf(object));
    for (const Collider* collider : object.getComponents<Collider>()) {
        if (collider->enabled() && !collider->isTrigger) {
            drawCollider(*collider, world, colour);
        }
    }
}

// Returns whether the object has an enabled renderer with a mesh. That holds even when its parts
// were all queued as see-through, so colliders do not appear in their place.
bool SceneDrawer::drawRenderer(const GameObject& object, const Mat4& world) {
    const auto* renderer = object.getComponent<MeshRenderer>();
    const auto* filter = object.getComponent<MeshFilter>();
    if (renderer == nullptr || !renderer->enabled || filter == nullptr || !filter->sharedMesh) {
        return false;
    }
    const UploadedMesh& mesh = meshFor(filter->sharedMesh);
    setModel(world);
    for (std::size_t sub = 0; sub < mesh.subMeshes.size(); ++sub) {
        const Material* material = renderer->drawnMaterial(sub);
        const auto [first, count] = mesh.subMeshes[sub];
        // The material's colour alone decides this; alpha in its texture does not send a part to
        // the queue.
        if (material != nullptr && material->color.a < 1.0f) {
            // The queue holds plain pointers to the mesh copy and the material, so both must last
            // until drawSeeThrough() in the same picture. The copy is held by its own pointer in
            // the cache and does not move when other meshes are added.
            seeThrough_.push_back({&mesh, first, count, world, material, colourOf(object)});
            continue;
        }
        setMaterial(material, colourOf(object));
        drawRange(mesh, first, count);
    }
    return true;
}

// What lets the scene behind show through is drawn after everything solid,
// farthest first, each blended over what is behind it; it hides nothing
// drawn after it, so it writes no depth.
void SceneDrawer::drawSeeThrough(Vec3 eye) {
    // Measured to the object's origin, the translation column of its matrix, and not to its
    // triangles. Sub-meshes of one object are thus equally far, and the stable sort keeps them in
    // their own order.
    const auto distance = [eye](const SeeThrough& part) {
        return glm::length(Vec3(part.world[3]) - eye);
    };
    std::stable_sort(
        seeThrough_.begin(), seeThrough_.end(),
        [&](const SeeThrough& a, const SeeThrough& b) { return distance(a) > distance(b); });
    gl_.glEnable(GL_BLEND);
    gl_.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth testing stays on, so solid things in front still hide these parts.
    gl_.glDepthMask(GL_FALSE);
    for (const SeeThrough& part : seeThrough_) {
        setModel(part.world);
        setMaterial(part.material, part.fallback);
        drawRange(*part.mesh, part.first, part.count);
    }
    gl_.glDepthMask(GL_TRUE);
    gl_.glDisable(GL_BLEND);
    seeThrough_.clear();
}

void SceneDrawer::drawCollider(const Collider& collider, const Mat4& world, Vec3 colour) {
    const ColliderShape shape = collider.shape();
    const Mat4 at = world * glm::translate(Mat4(1.0f), shape.center);
    // A triangle mesh is placed by the object's matrix alone, without the centre shift. It comes
    // from the same cache as rendered meshes, so a mesh used for both is uploaded once.
    if (shape.isTriangleMesh()) {
        setModel(world);
        setMaterial(nullptr, colour);
        const GpuMesh& mesh = meshFor(shape.mesh);
        drawRange(mesh, 0, mesh.indexCount());
        return;
    }
    switch (shape.kind) {
    case ColliderShape::Kind::Box:
        drawShape(cube_, at * glm::scale(Mat4(1.0f), shape.size), colour);
        break;
    case ColliderShape::Kind::Sphere:
        drawShape(sphere_, at * glm::scale(Mat4(1.0f), Vec3(shape.size.x)), colour);
        break;
    case ColliderShape::Kind::Capsule: {
        const float radius = shape.size.x;
        // The straight half-length once the round ends are taken off: radius 0.5 and height 2 give
        // 0.5, with spheres centred at -0.5 and 0.5. A height under two radii gives 0, and both
        // spheres fall on the centre.
        const float half = std::max(0.5f * shape.size.y - radius, 0.0f);
        drawShape(cylinder_, at * glm::scale(Mat4(1.0f), Vec3(radius, half, radius)), colour);
        for (const float end : {-half, half}) {
            drawShape(sphere_,
                      at * glm::translate(Mat4(1.0f), Vec3(0, end, 0)) *
                          glm::scale(Mat4(1.0f), Vec3(radius)),
                      colour);
        }
        break;
    }
    case ColliderShape::Kind::HeightField:
        break; // the terrain itself shows
    }
}

void SceneDrawer::drawShape(const GpuMesh& mesh, const Mat4& model, Vec3 colour) {
    setModel(model);
    setMaterial(nullptr, colour);
    drawRange(mesh, 0, mesh.indexCount());
}

// The scene passes draw through here so that capturing sees their triangles; drawInOneCall() goes
// round it, as its mesh is itself a capture.
void SceneDrawer::drawRange(const GpuMesh& mesh, std::size_t first, std::size_t count) {
    mesh.draw(first, count);
    if (capture_ != nullptr) {
        capture(mesh, first, count);
    }
}

// Appends the range's triangles to the capture in world space, using the matrix from the last
// setModel(). Vertices are not shared: a quad of 4 vertices and 6 indices adds 6 vertices,
// numbered in sequence. This lets ranges from different meshes be joined without shifting their
// indices. Material colours and textures are not recorded, only the vertices' own tint.
void SceneDrawer::capture(const GpuMesh& mesh, std::size_t first, std::size_t count) {
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(model_)));
    const MeshData& data = mesh.data();
    for (std::size_t i = first; i < first + count && i < data.indices.size(); ++i) {
        Vertex vertex = data.vertices[data.indices[i]];
        vertex.position = Vec3(model_ * glm::vec4(vertex.position, 1.0f));
        // The length may change here; the fragment shader normalises it again.
        vertex.normal = normals * vertex.normal;
        capture_->indices.push_back(static_cast<std::uint32_t>(capture_->vertices.size()));
        capture_->vertices.push_back(vertex);
    }
}

// Gives the GPU copy of a mesh, building it anew when there is none, when the address now belongs
// to another mesh, or when the mesh's change count has moved on. The reference holds until that
// copy is rebuilt or forgotten.
const SceneDrawer::UploadedMesh& SceneDrawer::meshFor(const std::shared_ptr<const Mesh>& mesh) {
    auto& kept = meshes_[mesh.get()];
    if (!kept.copy || kept.asset.lock() != mesh || kept.version != mesh->changeCount()) {
        std::vector<std::pair<std::size_t, std::size_t>> ranges;
        const MeshData data = meshDataOf(*mesh, ranges);
        kept.asset = mesh;
        kept.version = mesh->changeCount();
        kept.copy = std::make_unique<UploadedMesh>(gl_, data, std::move(ranges));
    }
    return *kept.copy;
}

// Frees the GPU copies whose assets are gone. It runs at the start of a picture, before parts are
// queued, so no queued pointer can refer to a copy removed here.
void SceneDrawer::forgetGoneAssets() {
    const auto gone = [](const auto& entry) {
        return entry.second.asset.expired();
    };
    std::erase_if(terrains_, gone);
    std::erase_if(meshes_, gone);
}

const TerrainMesh* SceneDrawer::terrainMeshOf(const TerrainData& data) const {
    // Looks up without inserting, so asking about an undrawn terrain leaves no empty entry behind.
    const auto found = terrains_.find(&data);
    return found != terrains_.end() ? found->second.copy.get() : nullptr;
}

} // namespace eng::gl
