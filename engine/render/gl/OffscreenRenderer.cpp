#include "engine/render/gl/OffscreenRenderer.h"

#include "engine/render/gl/DriverAllocations.h"
#include "engine/render/gl/FrameTarget.h"
#include "engine/render/gl/OffscreenContext.h"

#include <stdexcept>
#include <string>

namespace eng::gl {
namespace {

int checkedSide(int side, const char* which) {
    if (side < 1 || side > OffscreenRenderer::largestSide) {
        throw std::invalid_argument(std::string("a picture's ") + which + " must be 1 to " +
                                    std::to_string(OffscreenRenderer::largestSide) +
                                    " pixels, not " + std::to_string(side));
    }
    return side;
}

// What shows where nothing is drawn.
constexpr float skyColour[] = {0.55f, 0.70f, 0.86f, 1.0f};

} // namespace

struct OffscreenRenderer::Parts {
    OffscreenContext context;
    FrameTarget target;

    Parts(int width, int height) : target(makeTarget(context, width, height)) {}

    static FrameTarget makeTarget(const OffscreenContext& context, int width, int height) {
        const DriverAllocations driver;
        return FrameTarget(context.gl(), width, height);
    }
};

OffscreenRenderer::OffscreenRenderer(int width, int height)
    : parts_(std::make_unique<Parts>(checkedSide(width, "width"), checkedSide(height, "height"))) {}

OffscreenRenderer::~OffscreenRenderer() = default;

Picture OffscreenRenderer::draw(Engine& /*engine*/) {
    const GlFunctions& gl = parts_->context.gl();
    {
        const DriverAllocations driver;
        parts_->target.bind();
        gl.glClearColor(skyColour[0], skyColour[1], skyColour[2], skyColour[3]);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.glFinish();
    }
    return parts_->target.read();
}

std::string OffscreenRenderer::rendererName() const {
    return parts_->context.rendererName();
}

} // namespace eng::gl
