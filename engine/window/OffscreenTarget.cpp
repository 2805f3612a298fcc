#include "engine/window/OffscreenTarget.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <string_view>

#include "engine/base/Log.h"

namespace engine::window {

// The context behind the target: EGL without any surface, or a hidden SDL window.
struct OffscreenTarget::Context {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext egl = EGL_NO_CONTEXT;
    SDL_Window* window = nullptr;
    SDL_GLContext sdl = nullptr;

    ~Context() {
        if (egl != EGL_NO_CONTEXT) {
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display, egl);
        }
        if (display != EGL_NO_DISPLAY) eglTerminate(display);
        if (sdl) SDL_GL_DeleteContext(sdl);
        if (window) {
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
};

namespace {

// Keeps Mesa's driver (a "<name>_dri.so" module EGL loaded) in memory until the process
// ends. Unloaded at eglTerminate, it takes the names of its own allocations with it, and the
// leak checker of a sanitized build then reports the driver's cached state as leaks of an
// unknown module; resident, that state stays reachable, and the one suppression of the
// sanitized tests ("leak:_dri.so", tests/lsan.supp) can name whatever the driver really keeps.
void KeepDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.ends_with("_dri.so")) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// Mesa's surfaceless platform: a GL context with no window system at all.
bool OpenSurfaceless(OffscreenTarget::Context& c, std::string& why) {
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        why = "EGL has no surfaceless platform";
        return false;
    }
    c.display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (c.display == EGL_NO_DISPLAY || !eglInitialize(c.display, &major, &minor)) {
        why = "the surfaceless EGL display does not start";
        c.display = EGL_NO_DISPLAY;
        return false;
    }
    if (!epoxy_has_egl_extension(c.display, "EGL_KHR_surfaceless_context") ||
        !epoxy_has_egl_extension(c.display, "EGL_KHR_no_config_context") || !eglBindAPI(EGL_OPENGL_API)) {
        why = "EGL cannot make a context without a surface";
        return false;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    c.egl = eglCreateContext(c.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (c.egl == EGL_NO_CONTEXT || !eglMakeCurrent(c.display, EGL_NO_SURFACE, EGL_NO_SURFACE, c.egl)) {
        why = "EGL has no OpenGL 3.3 core context";
        return false;
    }
    KeepDriverLoaded();
    return true;
}

// SDL's offscreen video driver with a hidden window.
bool OpenSdlOffscreen(OffscreenTarget::Context& c, int width, int height, std::string& why) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
    if (!started) {
        why = SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    c.window = SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (c.window) c.sdl = SDL_GL_CreateContext(c.window);
    if (!c.sdl) {
        why = SDL_GetError();
        if (!c.window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    KeepDriverLoaded();
    return true;
}

} // namespace

std::unique_ptr<OffscreenTarget> OffscreenTarget::Open(int width, int height, int samples) {
    std::unique_ptr<OffscreenTarget> target(new OffscreenTarget());
    target->width_ = width;
    target->height_ = height;
    std::string eglWhy, sdlWhy;
    target->context_ = std::make_unique<Context>();
    if (OpenSurfaceless(*target->context_, eglWhy)) {
        target->backend_ = "EGL surfaceless";
    } else {
        target->context_ = std::make_unique<Context>();
        if (!OpenSdlOffscreen(*target->context_, width, height, sdlWhy)) {
            log::Error("no off-screen OpenGL: {}; SDL offscreen: {}", eglWhy, sdlWhy);
            return nullptr;
        }
        target->backend_ = "SDL offscreen";
    }
    if (!target->draw_.Make(width, height, samples) || !target->resolve_.Make(width, height, 1)) {
        log::Error("no off-screen OpenGL: the {} context cannot make a {}x{} framebuffer", target->backend_, width, height);
        return nullptr;
    }
    target->draw_.Bind();
    return target;
}

// The framebuffers are released in this target's own context, which another one (a window's)
// may have replaced on this thread.
OffscreenTarget::~OffscreenTarget() { MakeCurrent(); }

void OffscreenTarget::MakeCurrent() {
    if (context_->egl != EGL_NO_CONTEXT) eglMakeCurrent(context_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, context_->egl);
    else if (context_->sdl) SDL_GL_MakeCurrent(context_->window, context_->sdl);
    else return;  // never opened
    draw_.Bind();
}

void OffscreenTarget::Finish() { glFinish(); }

unsigned OffscreenTarget::Resolve() {
    draw_.ResolveInto(resolve_.id(), viewport());
    draw_.Bind();
    return resolve_.id();
}

render::Image OffscreenTarget::Read() {
    draw_.ResolveInto(resolve_.id(), viewport());
    render::Image image = render::ReadPixels(viewport());
    draw_.Bind();
    return image;
}

} // namespace engine::window
