/*
 * Compiles two shader stages, links them into one program and owns that program until destruction.
 * Every step is checked by requireStatus, which throws with the driver's log, and whoever called
 * it first deletes the GL objects made so far. The GlFunctions are held by reference and used
 * again by the destructor, so they must outlive the program, and the GL context must still be
 * current then.
 */
#include "engine/render/gl/ShaderProgram.h"

#include "engine/render/gl/RendererUnavailable.h"

#include <string>

namespace eng::gl {
namespace {

using GetParameter = void(APIENTRY*)(GLuint, GLenum, GLint*);
using GetLog = void(APIENTRY*)(GLuint, GLsizei, GLsizei*, GLchar*);

// Throws with the driver's log unless `object` passed the step `status` tells.
void requireStatus(GLuint object, GLenum status, GetParameter parameter, GetLog getLog,
                   const char* failure) {
    GLint passed = GL_FALSE;
    parameter(object, status, &passed);
    if (passed != GL_TRUE) {
        // Zeroed, so the message still ends properly if the driver writes no log.
        char log[1024] = {};
        getLog(object, sizeof log, nullptr, log);
        throw RendererUnavailable(std::string(failure) + ": " + log);
    }
}

GLuint compile(const GlFunctions& gl, GLenum stage, const char* source) {
    const GLuint shader = gl.glCreateShader(stage);
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    try {
        requireStatus(shader, GL_COMPILE_STATUS, gl.glGetShaderiv, gl.glGetShaderInfoLog,
                      "a shader does not compile");
    } catch (const RendererUnavailable&) {
        gl.glDeleteShader(shader);
        throw;
    }
    return shader;
}

} // namespace

ShaderProgram::ShaderProgram(const GlFunctions& gl, const char* vertexSource,
                             const char* fragmentSource)
    : gl_(gl) {
    const GLuint vertex = compile(gl_, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = compile(gl_, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (const RendererUnavailable&) {
        // The destructor does not run when a constructor throws, so the finished vertex stage is
        // let go here.
        gl_.glDeleteShader(vertex);
        throw;
    }
    program_ = gl_.glCreateProgram();
    gl_.glAttachShader(program_, vertex);
    gl_.glAttachShader(program_, fragment);
    gl_.glLinkProgram(program_);
    // GL only marks an attached shader for deletion; both go when the program does.
    gl_.glDeleteShader(vertex);
    gl_.glDeleteShader(fragment);
    try {
        requireStatus(program_, GL_LINK_STATUS, gl_.glGetProgramiv, gl_.glGetProgramInfoLog,
                      "the shaders do not link");
    } catch (const RendererUnavailable&) {
        gl_.glDeleteProgram(program_);
        throw;
    }
}

ShaderProgram::~ShaderProgram() {
    gl_.glDeleteProgram(program_);
}

} // namespace eng::gl
