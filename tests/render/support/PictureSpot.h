#pragma once
// Where a view shows a world point in a picture of the given size: the
// pixel, or nothing when the point is behind the eye or out of the frame.
#include "engine/core/Math.h"
#include "engine/render/gl/SceneView.h"

#include <glm/vec4.hpp>

#include <optional>

namespace render_testing {

struct PictureSpot {
    int x = 0;
    int y = 0;
};

inline std::optional<PictureSpot> spotOf(const eng::gl::ViewSource& view, eng::Vec3 world,
                                         int width, int height) {
    const eng::gl::ViewPoint at =
        eng::gl::viewFrom(view, static_cast<float>(width) / static_cast<float>(height));
    const glm::vec4 clip = at.projection * at.view * glm::vec4(world, 1.0f);
    if (clip.w <= 0.0f) {
        return std::nullopt;
    }
    const int x = static_cast<int>((clip.x / clip.w + 1.0f) * 0.5f * width);
    const int y = static_cast<int>((1.0f - clip.y / clip.w) * 0.5f * height);
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return std::nullopt;
    }
    return PictureSpot{x, y};
}

} // namespace render_testing
