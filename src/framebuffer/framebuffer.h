// The screen drawn into memory: the window's picture as an RGB image, made
// of the same squares and lines the GL window draws, placed on the same
// screen pixels. The snapshot program and the web page show it.
#ifndef FRAMEBUFFER_H
#define FRAMEBUFFER_H

#include <functional>
#include <vector>

#include "screen_colour.h"
#include "screen_geometry.h"

// W x H pixels, 3 bytes (r, g, b) each, top row first.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    const unsigned char* at(int x, int yFromTop) const
    {
        return &rgb[((size_t)yFromTop * width + x) * 3];
    }
};

// The picture as a canvas takes it: RGBA, opaque, top row first.
void toRgba(const RgbImage& image, std::vector<unsigned char>& pixels);

class Framebuffer {
public:
    // A new window size and view; the picture becomes white.
    void project(int width, int height, float vw, float vh);
    // Which pictures are drawn (both at first): the screen picture, the
    // virtual one. One that is not kept takes no memory and no time; both
    // become white.
    void keepPictures(bool screen, bool virtualPixels);
    // Hands over both pictures as they are, without a copy; nothing is kept
    // from then on.
    void releasePictures(RgbImage& screen, RgbImage& virtualPixels);
    void setPointSize(float size);

    void clear();
    // One virtual pixel: a square of the point size around its centre.
    void point(int x, int y, float r, float g, float b);
    // Black lines half a virtual pixel off the centres, enclosing columns
    // 0 ... virtWidth and rows 0 ... virtHeight.
    void grid(int virtWidth, int virtHeight);
    // The drawn picture is shown. It stays where it is, as the window's
    // buffer swap leaves the back buffer as it was: the frame after an
    // animation draws its grid over the animation's last picture.
    void swap();

    // The picture drawn, which is the one shown once swap() has run (read
    // there, or after the last frame). One picture is all the work needs: a
    // copy for a front buffer would double the memory of the largest
    // windows, and nothing reads the screen while a frame is drawn.
    const RgbImage& shown() const { return back; }
    // The same with one pixel a virtual pixel, columns 0 ... vw and rows
    // 0 ... vh, as the pipeline set them (no grid).
    const RgbImage& shownVirtual() const { return virtualBack; }
    const View& view() const { return v; }
    // Another picture of virtual pixels (top row first, as shownVirtual())
    // drawn as this window draws its own: the same squares on the same
    // screen pixels, with the grid lines if asked. Other programs' pictures
    // of the frame are shown so at the window's scale.
    RgbImage enlarged(const RgbImage& virtualPixels, bool withGrid) const;
    int swaps() const { return swapCount; }

    // Set when the shell asks for one more frame; the front end draws it
    // and clears the flag.
    bool redisplayRequested = false;

    // Called after each swap: how a front end keeps the frames of an
    // animation it wants.
    std::function<void(const Framebuffer&)> onSwap;

private:
    // The screen pixels one virtual pixel covers: columns, rows from the bottom.
    Span columnsOf(int x) const;
    Span rowsOf(int y) const;
    void computeSpans();
    void fill(int x0, int x1, int rowFromBottom0, int rowFromBottom1, const unsigned char* rgb);

    View v;
    float pointSize = 1;
    ColourRule colourOfPoint = colourRuleFor(1);
    std::vector<Span> columnSpans, rowSpans;   // of every virtual pixel, for the point size
    // Where a virtual column or row covers exactly one screen column or row
    // inside the window: that pixel's offset in the picture's bytes, else -1.
    std::vector<long> columnBytes, rowBytes;
    RgbImage back, virtualBack;
    bool keepScreen = true, keepVirtual = true;
    int swapCount = 0;
};

// The one framebuffer behind screen.h in programs linked with it.
Framebuffer& screenFramebuffer();

// Start-up as in the window: the point size, the first reshape to a window
// of width x height, and the first frame.
void startFramebufferScreen(int width, int height);

// A key as the window takes it, then the frame it asks for.
void pressKey(unsigned char key);

// Draws a frame if the shell has asked for one.
void drawAskedFrame();

#endif
