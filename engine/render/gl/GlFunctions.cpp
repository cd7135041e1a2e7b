/*
 * Fills the table by expanding the shared function list into one lookup and null check per entry.
 */
#include "engine/render/gl/GlFunctions.h"

#include "engine/render/gl/RendererUnavailable.h"

#include <string>

namespace eng::gl {

// Goes in list order and stops at the first missing name: earlier pointers are then set, later
// ones unchanged.
void GlFunctions::load(const std::function<void*(const char* name)>& lookup) {
#define SNOWBOUND_GL_LOAD(result, name, parameters)                                                \
    name = reinterpret_cast<result(APIENTRY*) parameters>(lookup(#name));                          \
    if (name == nullptr) {                                                                         \
        throw RendererUnavailable(std::string("the OpenGL driver has no ") + #name);               \
    }
    SNOWBOUND_GL_FUNCTIONS(SNOWBOUND_GL_LOAD)
#undef SNOWBOUND_GL_LOAD
}

} // namespace eng::gl
