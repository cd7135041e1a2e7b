#pragma once
// Paints with the pointer: on a camera, while the primary pointer button is
// held, it paints an opaque black square of PixelsSize texels into the main
// texture of the mesh under the pointer, its lower-left corner at the
// texture coordinate hit. Only objects with a mesh collider and a textured
// material take paint. The square is clipped to the texture, so a touch
// near an edge paints the part that lies on it.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <string_view>

namespace eng {
class Texture2D;
struct RaycastHit;
} // namespace eng

class DrawOnMesh : public eng::BehaviourOf<DrawOnMesh> {
public:
    eng::Ref<eng::Camera> cam; // taken from its own object before the first frame
    int PixelsSize = 10;       // side of the square, in texels
    // The key it paints while held: the primary pointer button.
    static constexpr std::string_view PaintKey = eng::InputState::primaryPointer;

    void start() override;
    void update() override;

private:
    eng::Texture2D* paintableTexture(const eng::RaycastHit& hit) const;
    void paint(eng::Texture2D& texture, eng::Vec2 uv);
    bool sizeUsable();

    bool sizeReported_ = false;
    bool cameraReported_ = false;
};
