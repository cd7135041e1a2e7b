#pragma once
// A linked vertex and fragment shader pair, with its uniforms looked up by
// name once.
#include "engine/render/gl/GlFunctions.h"

#include <string_view>

namespace eng::gl {

class ShaderProgram {
public:
    // Throws RendererUnavailable with the driver's log when either stage
    // does not compile or the pair does not link.
    ShaderProgram(const GlFunctions& gl, const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void use() const { gl_.glUseProgram(program_); }
    GLint uniform(const char* name) const { return gl_.glGetUniformLocation(program_, name); }

private:
    const GlFunctions& gl_;
    GLuint program_ = 0;
};

} // namespace eng::gl
