/*
 * Keeps the renderer's OpenGL entry points in one macro list and turns that list into a struct of
 * function pointers. The list is expanded twice with different macros: in the struct to declare
 * the pointers, and in load() to look each one up by its own name, so a new function takes one new
 * line and the two can't drift apart. Objects that draw hold a reference to a loaded table and
 * call through it, as in gl_.glClear(mask). The order is: make a context current, call load(),
 * then use the pointers.
 */
#pragma once
// The OpenGL 3.3 core entry points the renderer calls, looked up through EGL
// (or the window's context) once a context is current. Nothing links libGL: a run that takes no
// picture loads no GL library at all.
#include <GL/glcorearb.h>

#include <functional>

namespace eng::gl {

// X(return type, name, parameter list)
#define SNOWBOUND_GL_FUNCTIONS(X)                                                                  \
    X(void, glViewport, (GLint, GLint, GLsizei, GLsizei))                                          \
    X(void, glClearColor, (GLfloat, GLfloat, GLfloat, GLfloat))                                    \
    X(void, glClear, (GLbitfield))                                                                 \
    X(void, glEnable, (GLenum))                                                                    \
    X(void, glDisable, (GLenum))                                                                   \
    X(void, glBlendFunc, (GLenum, GLenum))                                                         \
    X(void, glDepthFunc, (GLenum))                                                                 \
    X(void, glDepthMask, (GLboolean))                                                              \
    X(void, glScissor, (GLint, GLint, GLsizei, GLsizei))                                           \
    X(void, glFinish, (void))                                                                      \
    X(GLenum, glGetError, (void))                                                                  \
    X(const GLubyte*, glGetString, (GLenum))                                                       \
    X(void, glPixelStorei, (GLenum, GLint))                                                        \
    X(void, glReadPixels, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*))                 \
    X(void, glGenFramebuffers, (GLsizei, GLuint*))                                                 \
    X(void, glDeleteFramebuffers, (GLsizei, const GLuint*))                                        \
    X(void, glBindFramebuffer, (GLenum, GLuint))                                                   \
    X(void, glFramebufferRenderbuffer, (GLenum, GLenum, GLenum, GLuint))                           \
    X(GLenum, glCheckFramebufferStatus, (GLenum))                                                  \
    X(void, glBlitFramebuffer,                                                                     \
      (GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum))                \
    X(void, glGenRenderbuffers, (GLsizei, GLuint*))                                                \
    X(void, glDeleteRenderbuffers, (GLsizei, const GLuint*))                                       \
    X(void, glBindRenderbuffer, (GLenum, GLuint))                                                  \
    X(void, glRenderbufferStorage, (GLenum, GLenum, GLsizei, GLsizei))                             \
    X(void, glGenBuffers, (GLsizei, GLuint*))                                                      \
    X(void, glDeleteBuffers, (GLsizei, const GLuint*))                                             \
    X(void, glBindBuffer, (GLenum, GLuint))                                                        \
    X(void, glBufferData, (GLenum, GLsizeiptr, const void*, GLenum))                               \
    X(void, glBufferSubData, (GLenum, GLintptr, GLsizeiptr, const void*))                          \
    X(void, glGenVertexArrays, (GLsizei, GLuint*))                                                 \
    X(void, glDeleteVertexArrays, (GLsizei, const GLuint*))                                        \
    X(void, glBindVertexArray, (GLuint))                                                           \
    X(void, glEnableVertexAttribArray, (GLuint))                                                   \
    X(void, glVertexAttribPointer, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void*))       \
    X(void, glDrawArrays, (GLenum, GLint, GLsizei))                                                \
    X(void, glDrawElements, (GLenum, GLsizei, GLenum, const void*))                                \
    X(GLuint, glCreateShader, (GLenum))                                                            \
    X(void, glDeleteShader, (GLuint))                                                              \
    X(void, glShaderSource, (GLuint, GLsizei, const GLchar* const*, const GLint*))                 \
    X(void, glCompileShader, (GLuint))                                                             \
    X(void, glGetShaderiv, (GLuint, GLenum, GLint*))                                               \
    X(void, glGetShaderInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                              \
    X(GLuint, glCreateProgram, (void))                                                             \
    X(void, glDeleteProgram, (GLuint))                                                             \
    X(void, glAttachShader, (GLuint, GLuint))                                                      \
    X(void, glLinkProgram, (GLuint))                                                               \
    X(void, glGetProgramiv, (GLuint, GLenum, GLint*))                                              \
    X(void, glGetProgramInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                             \
    X(void, glUseProgram, (GLuint))                                                                \
    X(GLint, glGetUniformLocation, (GLuint, const GLchar*))                                        \
    X(void, glUniform1i, (GLint, GLint))                                                           \
    X(void, glUniform1f, (GLint, GLfloat))                                                         \
    X(void, glUniform2fv, (GLint, GLsizei, const GLfloat*))                                        \
    X(void, glUniform3fv, (GLint, GLsizei, const GLfloat*))                                        \
    X(void, glUniform4fv, (GLint, GLsizei, const GLfloat*))                                        \
    X(void, glUniformMatrix3fv, (GLint, GLsizei, GLboolean, const GLfloat*))                       \
    X(void, glUniformMatrix4fv, (GLint, GLsizei, GLboolean, const GLfloat*))                       \
    X(void, glGenTextures, (GLsizei, GLuint*))                                                     \
    X(void, glDeleteTextures, (GLsizei, const GLuint*))                                            \
    X(void, glBindTexture, (GLenum, GLuint))                                                       \
    X(void, glActiveTexture, (GLenum))                                                             \
    X(void, glTexParameteri, (GLenum, GLenum, GLint))                                              \
    X(void, glTexImage2D,                                                                          \
      (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*))

// One pointer per entry point, named as the function.
struct GlFunctions {
// Turns one list entry into one member: X(void, glClear, (GLbitfield)) becomes void(APIENTRY*
// glClear)(GLbitfield) = nullptr. The parameter list carries its own parentheses in the list, so
// its commas don't split it into several macro arguments and it can be placed as it stands after
// the pointer. APIENTRY is the calling convention GL uses on the platform; it must be the same
// here and in the cast in load(), or the types differ and the assignment won't compile.
#define SNOWBOUND_GL_POINTER(result, name, parameters) result(APIENTRY* name) parameters = nullptr;
    // Every pointer starts null, and calling one before load() has succeeded is undefined. The
    // member's name is also the string load() hands to the lookup, so an entry must be spelled
    // exactly as GL spells the function. Its return and parameter types must match GL's too: the
    // lookup yields a bare void*, so the compiler can't notice a wrong signature.
    SNOWBOUND_GL_FUNCTIONS(SNOWBOUND_GL_POINTER)
#undef SNOWBOUND_GL_POINTER

    // Looks every entry point up with `lookup`; throws RendererUnavailable
    // naming the first one the driver lacks.
    void load(const std::function<void*(const char* name)>& lookup);
};

} // namespace eng::gl
