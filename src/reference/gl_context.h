// A GL context without any window system: EGL on Mesa's surfaceless
// platform, drawing into framebuffer objects only.
#ifndef REFERENCE_GL_CONTEXT_H
#define REFERENCE_GL_CONTEXT_H

#include <string>

class GlContext {
public:
    GlContext() = default;
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Makes a core-profile context current; false with the reason if there
    // is none to be had.
    bool open(std::string& error);
    std::string renderer() const;
    // The fraction of a pixel GL snaps corners to is 1 / 2^subpixelBits().
    int subpixelBits() const;

private:
    void* display = nullptr;
    void* context = nullptr;
};

#endif
