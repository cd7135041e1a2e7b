/*
 * Casts a ray through the pointer on each frame the key is held and paints where it lands.
 * paintableTexture decides whether the hit object takes paint, and paint turns the texture
 * coordinate into a block of texels cut to the texture. start settles cam beforehand, and the two
 * reported flags keep a lasting fault from filling the log.
 */
#include "game/terrain/DrawOnMesh.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {
constexpr eng::Color32 Paint{0, 0, 0, 255};

// One side of the square: from `start` for `size` texels, kept within
// 0..side. Worked in 64 bits so a far-off coordinate cannot overflow.
struct Span {
    int from = 0;
    int length = 0;
};
// Gives the part of the side that lies on the texture: start -4 with size 10 gives from 0, length
// 6. A side wholly outside has length 0.
Span clipped(double start, int size, int side) {
    const double lowest = std::max(start, 0.0);
    const double highest = std::min(start + size, static_cast<double>(side));
    if (!(highest > lowest)) {
        return {};
    }
    const auto from = static_cast<int>(lowest);
    return {from, static_cast<int>(highest) - from};
}
} // namespace

// A Camera on the same object replaces whatever was set in cam. Without one, the error logged here
// also sets cameraReported_, so update does not report it again.
void DrawOnMesh::start() {
    if (auto* own = getComponent<eng::Camera>()) {
        cam = own;
        return;
    }
    eng::Debug::logError(location() + ": no Camera on its object" +
                         (cam ? "; the camera set on it is used" : "; nothing is painted"));
    cameraReported_ = true;
}

void DrawOnMesh::update() {
    if (!eng::Input::getKey(PaintKey)) {
        return;
    }
    if (!cam) {
        if (!cameraReported_) {
            eng::Debug::logError(location() + ": no camera to paint through");
            cameraReported_ = true;
        }
        return;
    }
    const eng::Ray ray = cam->screenPointToRay(eng::Input::mousePosition());
    eng::RaycastHit hit;
    if (!eng::Physics::raycast(ray.origin, ray.direction, hit)) {
        return;
    }
    if (eng::Texture2D* texture = paintableTexture(hit)) {
        paint(*texture, hit.textureCoord);
    }
}

// The texture of the hit object's own material, when the object takes paint:
// a mesh collider was hit and its renderer's material has a main texture.
eng::Texture2D* DrawOnMesh::paintableTexture(const eng::RaycastHit& hit) const {
    if (hit.collider == nullptr || dynamic_cast<eng::MeshCollider*>(hit.collider) == nullptr) {
        return nullptr;
    }
    auto* renderer = hit.collider->getComponent<eng::MeshRenderer>();
    if (renderer == nullptr || !renderer->sharedMaterial ||
        renderer->sharedMaterial->mainTexture == nullptr) {
        return nullptr;
    }
    // Reached only after the checks on sharedMaterial, so material() is not called for an object
    // that takes no paint.
    return renderer->material().mainTexture.get();
}

void DrawOnMesh::paint(eng::Texture2D& texture, eng::Vec2 uv) {
    if (!sizeUsable()) {
        return;
    }
    // A NaN or infinite coordinate names no texel, so it is stopped before the span arithmetic.
    if (!std::isfinite(uv.x) || !std::isfinite(uv.y)) {
        eng::Debug::logError(location() + ": the texture coordinate hit is not a number; " +
                             "nothing is painted");
        return;
    }
    // The corner texel, truncated toward zero as the coordinate is scaled.
    const double x = std::trunc(static_cast<double>(uv.x) * texture.width());
    const double y = std::trunc(static_cast<double>(uv.y) * texture.height());
    // With u 0.98 on a texture 256 wide, x is 250 (from 250.88), and ten texels are cut to six.
    const Span across = clipped(x, PixelsSize, texture.width());
    const Span up = clipped(y, PixelsSize, texture.height());
    if (across.length == 0 || up.length == 0) {
        return;
    }
    texture.fillBlock(across.from, up.from, across.length, up.length, Paint);
    texture.apply();
}

// A usable size rearms the report, so PixelsSize going bad again later is logged once more.
bool DrawOnMesh::sizeUsable() {
    if (PixelsSize > 0) {
        sizeReported_ = false;
        return true;
    }
    if (!sizeReported_) {
        eng::Debug::logError(location() + ": PixelsSize " + std::to_string(PixelsSize) +
                             " is not a positive number of texels; nothing is painted");
        sizeReported_ = true;
    }
    return false;
}
