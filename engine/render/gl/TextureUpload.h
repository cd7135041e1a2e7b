#pragma once
// An RGBA8 picture sent to the GPU as a linearly filtered texture; rows run
// from the bottom, as OpenGL reads them.
#include "engine/render/gl/GlFunctions.h"

namespace eng::gl {

enum class TextureEdges { Repeat, Clamp };

GLuint uploadTexture(const GlFunctions& gl, int width, int height, const void* rgba,
                     TextureEdges edges);

} // namespace eng::gl
