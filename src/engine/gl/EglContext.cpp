/*
 * Opens an EGL display on the surfaceless platform and makes an OpenGL 3.3 core context current on
 * it with no surface. Create goes through display, API, configuration and context in that order,
 * as each step needs the one before, and stops at the first failure with a message. Handles are
 * stored in the object as soon as they exist, so its destructor cleans up after an early return as
 * well.
 */
#include "engine/gl/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "engine/gl/Gl.h"

namespace Engine {

namespace {

bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    // A bare substring match is not enough: EGL_KHR_image is also found inside EGL_KHR_image_base,
    // where the following '_' rules it out. The list separates names by spaces.
    for (const char* p = list; (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

}  // namespace

EglContext::~EglContext() {
    auto dpy = static_cast<EGLDisplay>(display_);
    if (!dpy) return;
    // EGL puts off destroying a context while it is current, so it is released first.
    eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(dpy, static_cast<EGLContext>(context_));
    eglTerminate(dpy);
}

std::unique_ptr<EglContext> EglContext::Create(std::string& error) {
    // Client extensions are asked for without a display. An EGL that cannot answer returns null,
    // which HasExtension treats as an empty list.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return nullptr;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "EGL lacks eglGetPlatformDisplayEXT";
        return nullptr;
    }
    std::unique_ptr<EglContext> c(new EglContext());
    EGLDisplay dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, &major, &minor)) {
        error = "EGL cannot open the surfaceless display";
        return nullptr;
    }
    // From here on the destructor closes the display; before this it returns without doing
    // anything.
    c->display_ = dpy;
    // EGL creates OpenGL ES contexts unless told otherwise, so this must come before
    // eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = "EGL offers no desktop OpenGL";
        return nullptr;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed with no match, hence the test of count as well.
    if (!eglChooseConfig(dpy, configAttributes, &config, 1, &count) || count < 1) {
        const EGLint any[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        if (!eglChooseConfig(dpy, any, &config, 1, &count) || count < 1) {
            error = "EGL has no OpenGL configuration";
            return nullptr;
        }
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttributes);
    if (ctx == EGL_NO_CONTEXT) {
        error = "EGL cannot create an OpenGL 3.3 core context";
        return nullptr;
    }
    c->context_ = ctx;
    // Binding without surfaces needs driver support of its own, so it can fail although the
    // context was created.
    if (!c->MakeCurrent()) {
        error = "EGL cannot make the OpenGL context current without a surface";
        return nullptr;
    }
    return c;
}

bool EglContext::MakeCurrent() {
    return eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                          static_cast<EGLContext>(context_)) == EGL_TRUE;
}

std::string EglContext::Describe() const {
    // The strings describe whichever context is current on the calling thread.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string("OpenGL ") + (version ? version : "?") + ", " + (renderer ? renderer : "?");
}

}  // namespace Engine
