// The screen calls of screen.h, drawn into one framebuffer in memory.
#include "framebuffer.h"
#include "screen.h"
#include "shell.h"

// Built on the first call, then shared by every screen call below.
Framebuffer& screenFramebuffer()
{
    static Framebuffer framebuffer;
    return framebuffer;
}

void setpixel(int x, int y, float r, float g, float b)
{
    screenFramebuffer().point(x, y, r, g, b);
}

void DrawPixelGrid()
{
    screenFramebuffer().grid(VirtWidth, VirtHeight);
}

void ScreenClear() { screenFramebuffer().clear(); }
void ScreenSwap() { screenFramebuffer().swap(); }
void ScreenPointSize(float size) { screenFramebuffer().setPointSize(size); }
void ScreenRedisplay() { screenFramebuffer().redisplayRequested = true; }

void ScreenProject(int w, int h, float vw, float vh)
{
    screenFramebuffer().project(w, h, vw, vh);
}

// Row y counted from the bottom of the picture last shown.
void ScreenReadRow(int y, int width, unsigned char* rgb)
{
    const RgbImage& shown = screenFramebuffer().shown();
    // Pixels beyond the picture read as black, so the caller's row is filled for its whole width
    // even when the picture is smaller or holds no pixels.
    for (int x = 0; x < width; x++) {
        bool inside = x < shown.width && y >= 0 && y < shown.height;
        // Rows are stored top first: in a picture 100 high, y = 0 reads stored row 99.
        const unsigned char* p = inside ? shown.at(x, shown.height - 1 - y) : nullptr;
        for (int c = 0; c < 3; c++) rgb[3 * x + c] = p ? p[c] : 0;
    }
}

void startFramebufferScreen(int width, int height)
{
    init();
    myReshape(width, height);
    drawAskedFrame();
}

void pressKey(unsigned char key)
{
    keyCallback(key, 0, 0);
    drawAskedFrame();
}

void drawAskedFrame()
{
    Framebuffer& framebuffer = screenFramebuffer();
    if (!framebuffer.redisplayRequested) return;
    // Cleared before drawing, so that a request made during displayCallback() stays set for the
    // next call.
    framebuffer.redisplayRequested = false;
    displayCallback();
}
