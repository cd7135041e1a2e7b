/*
 * Opens EGL at run time, makes an OpenGL 3.3 core context that needs no surface, and loads the GL
 * functions through it. The order is fixed: library entries first, then the display, then the
 * context made current, and the GL lookup last. Egl holds the display and the context from the
 * moment they exist, so a step that throws halfway still has the earlier ones undone by its
 * destructor. The EGL steps report failure as RendererUnavailable.
 */
#include "engine/render/gl/OffscreenContext.h"

#include "engine/render/gl/DriverAllocations.h"
#include "engine/render/gl/RendererUnavailable.h"

// Keeps the EGL headers from declaring the functions themselves: only their pointer types are
// used, so nothing here links against libEGL.
#define EGL_EGL_PROTOTYPES 0
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>

#include <string>

namespace eng::gl {
namespace {

// The library stays loaded once opened: drivers register exit handlers that
// must find their code in place.
void* openEglLibrary() {
    static constexpr const char* names[] = {"libEGL.so.1", "libEGL.so"};
    for (const char* name : names) {
        // RTLD_NOW resolves the library's symbols at once, so a broken install fails here and the
        // next name is tried, not at some later call.
        if (void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {
            return library;
        }
    }
    throw RendererUnavailable("no EGL library (libEGL.so.1) could be loaded: install the "
                              "Debian packages libegl1 and libegl-mesa0");
}

// Looks one function up by name and throws when it is absent, so the pointers in Egl are never
// null once it is constructed.
template <class Function> Function eglEntry(void* library, const char* name) {
    auto* entry = reinterpret_cast<Function>(::dlsym(library, name));
    if (entry == nullptr) {
        throw RendererUnavailable(std::string("the EGL library has no ") + name);
    }
    return entry;
}

} // namespace

struct OffscreenContext::Egl {
    PFNEGLGETPROCADDRESSPROC getProcAddress = nullptr;
    PFNEGLINITIALIZEPROC initialize = nullptr;
    PFNEGLTERMINATEPROC terminate = nullptr;
    PFNEGLBINDAPIPROC bindApi = nullptr;
    PFNEGLCHOOSECONFIGPROC chooseConfig = nullptr;
    PFNEGLCREATECONTEXTPROC createContext = nullptr;
    PFNEGLDESTROYCONTEXTPROC destroyContext = nullptr;
    PFNEGLMAKECURRENTPROC makeCurrent = nullptr;
    PFNEGLGETERRORPROC getError = nullptr;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;

    // A missing entry throws before any display is opened; the destructor does not run then, and
    // there is nothing for it to release.
    explicit Egl(void* library)
        : getProcAddress(eglEntry<PFNEGLGETPROCADDRESSPROC>(library, "eglGetProcAddress")),
          initialize(eglEntry<PFNEGLINITIALIZEPROC>(library, "eglInitialize")),
          terminate(eglEntry<PFNEGLTERMINATEPROC>(library, "eglTerminate")),
          bindApi(eglEntry<PFNEGLBINDAPIPROC>(library, "eglBindAPI")),
          chooseConfig(eglEntry<PFNEGLCHOOSECONFIGPROC>(library, "eglChooseConfig")),
          createContext(eglEntry<PFNEGLCREATECONTEXTPROC>(library, "eglCreateContext")),
          destroyContext(eglEntry<PFNEGLDESTROYCONTEXTPROC>(library, "eglDestroyContext")),
          makeCurrent(eglEntry<PFNEGLMAKECURRENTPROC>(library, "eglMakeCurrent")),
          getError(eglEntry<PFNEGLGETERRORPROC>(library, "eglGetError")) {}

    // Undoes only what was reached: the null handles tell how far setting up came. The context is
    // released from the thread first, because EGL puts off destroying a context that is still
    // current.
    ~Egl() {
        const DriverAllocations driver;
        if (context != EGL_NO_CONTEXT) {
            makeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            destroyContext(display, context);
        }
        if (display != EGL_NO_DISPLAY) {
            terminate(display);
        }
    }
    Egl(const Egl&) = delete;
    Egl& operator=(const Egl&) = delete;

    // eglGetError reports the latest EGL call on this thread, so this must be called straight
    // after the one that failed, with no EGL call between.
    [[noreturn]] void fail(const std::string& what) const {
        throw RendererUnavailable(what + " (EGL error " + std::to_string(getError()) + ")");
    }

    void openSurfacelessDisplay() {
        // An extension function need not be exported by the library, so it is asked of EGL itself
        // and not through dlsym.
        auto* platformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            getProcAddress("eglGetPlatformDisplayEXT"));
        if (platformDisplay == nullptr) {
            throw RendererUnavailable("EGL offers no platform displays (eglGetPlatformDisplayEXT)");
        }
        display = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY) {
            fail("EGL has no surfaceless display: install Mesa's libegl-mesa0");
        }
        EGLint major = 0;
        EGLint minor = 0;
        if (initialize(display, &major, &minor) == EGL_FALSE) {
            display = EGL_NO_DISPLAY; // nothing to terminate
            fail("the surfaceless EGL display cannot be initialised");
        }
    }

    void makeCoreContext() {
        // EGL starts out bound to OpenGL ES; without this, createContext would not make a desktop
        // OpenGL context.
        if (bindApi(EGL_OPENGL_API) == EGL_FALSE) {
            fail("EGL cannot bind the OpenGL API");
        }
        // Drawing goes to framebuffers of our own, so a context without a
        // configuration serves where the display offers none.
        const EGLint configWanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLConfig config = EGL_NO_CONFIG_KHR;
        EGLint configs = 0;
        if (chooseConfig(display, configWanted, &config, 1, &configs) == EGL_FALSE ||
            configs == 0) {
            // Set again because a call that failed or matched nothing gives no promise about what
            // it left in config.
            config = EGL_NO_CONFIG_KHR;
        }
        const EGLint contextWanted[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
        context = createContext(display, config, EGL_NO_CONTEXT, contextWanted);
        if (context == EGL_NO_CONTEXT) {
            fail("EGL cannot make an OpenGL 3.3 core context");
        }
        if (makeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_FALSE) {
            fail("the OpenGL context cannot be made current without a surface");
        }
    }
};

OffscreenContext::OffscreenContext() : egl_(std::make_unique<Egl>(openEglLibrary())) {
    const DriverAllocations driver;
    egl_->openSurfacelessDisplay();
    egl_->makeCoreContext();
    // The lookup runs only now that the context is current. The lambda copies the function pointer
    // and so does not depend on this object.
    const PFNEGLGETPROCADDRESSPROC lookup = egl_->getProcAddress;
    gl_.load([lookup](const char* name) { return reinterpret_cast<void*>(lookup(name)); });
}

// Defined here, where Egl is a complete type, as the unique_ptr needs in order to delete it.
OffscreenContext::~OffscreenContext() = default;

std::string OffscreenContext::rendererName() const {
    // glGetString gives null on an error, which must not reach the std::string constructor; the
    // name is then empty.
    const GLubyte* name = gl_.glGetString(GL_RENDERER);
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

} // namespace eng::gl
