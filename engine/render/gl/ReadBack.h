#pragma once
// What a framebuffer holds, read back as a Picture (top row first).
#include "engine/render/gl/GlFunctions.h"
#include "engine/render/gl/Picture.h"

namespace eng::gl {

Picture readFramebuffer(const GlFunctions& gl, GLuint framebuffer, int width, int height);

} // namespace eng::gl
