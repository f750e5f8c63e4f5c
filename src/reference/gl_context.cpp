// EGL's surfaceless platform needs neither an X server nor a GPU: Mesa
// renders with llvmpipe in main memory. Software rendering is asked for
// unless the caller's environment says otherwise, so the reference picture
// is the same on machines with and without a graphics card; and llvmpipe
// draws on the calling thread, since a grid of virtual pixels is too small
// to gain from its worker threads, whose stacks can exhaust a memory limit
// (ulimit -v) where llvmpipe does not survive it.
#include "gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <cstdio>
#include <cstdlib>

namespace {

std::string eglProblem(const char* step)
{
    char code[16];
    snprintf(code, sizeof code, "0x%04x", (unsigned)eglGetError());
    return std::string("no GL context: ") + step + " failed (EGL error " + code +
           "); Mesa's EGL (libegl-mesa0) and software GL (libgl1-mesa-dri) must be installed, with memory "
           "enough to load them";
}

}  // namespace

bool GlContext::open(std::string& error)
{
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("EGL_LOG_LEVEL", "fatal", 0);   // the failure is told in our one line
    auto platformDisplay = (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    if (!platformDisplay) {
        error = eglProblem("looking up eglGetPlatformDisplayEXT");
        return false;
    }
    EGLDisplay d = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major, minor;
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
        error = eglProblem("opening the surfaceless display");
        return false;
    }
    display = d;
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = eglProblem("choosing OpenGL");
        return false;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    EGLContext c = eglCreateContext(d, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (c == EGL_NO_CONTEXT) {
        error = eglProblem("creating an OpenGL 3.3 core context");
        return false;
    }
    context = c;
    if (!eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, c)) {
        error = eglProblem("making the context current");
        return false;
    }
    return true;
}

std::string GlContext::renderer() const
{
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? (const char*)name : "unknown";
}

int GlContext::subpixelBits() const
{
    GLint bits = 0;
    glGetIntegerv(GL_SUBPIXEL_BITS, &bits);
    return bits;
}

GlContext::~GlContext()
{
    if (!display) return;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context) eglDestroyContext(display, context);
    eglTerminate(display);
}
