// The framebuffer screen's drawing, matched to what Mesa's software
// rasteriser does with the window's GL points and lines (read back from the
// real window and compared at every screen pixel):
//
//  - A virtual coordinate goes through the view as GL takes it, in float:
//    the orthographic matrix, then the viewport. The window position is then
//    snapped to 1/256 of a pixel, as the rasteriser keeps it.
//  - A point of size P at window position (px, py) covers the pixels whose
//    centres lie in [px - P/2, px + P/2) across and in (py - P/2, py + P/2]
//    up (rows counted from the bottom).
//  - A line at window coordinate c lights column (or row) ceil(c) - 1: the
//    pixel whose centre lies in [c - 1/2, c + 1/2). A grid line at 0 therefore
//    falls just outside the window.
//  - Colour components become bytes in one of two ways. A point larger than
//    one pixel rounds c * 255 to the nearest byte, ties to even (0.3 shows as
//    76). A point of one pixel goes through a 16-bit path: c * 65535,
//    truncated, then its high byte (0.0067 shows as 1, 0.9933 as 254, 0.75
//    as 191). Either rule alone is off by one in many shaded pixels.
#include "framebuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

const int SubpixelSteps = 256;   // the rasteriser's fixed-point precision
const unsigned char Black[3] = {0, 0, 0};

// Position of `coord` on an axis of `size` pixels that shows lo ... hi.
float onAxis(float coord, float lo, float hi, int size)
{
    float scale = 2.0f / (hi - lo);
    float offset = -(hi + lo) / (hi - lo);
    float ndc = scale * coord + offset;
    float half = (float)size / 2.0f;
    return ndc * half + half;
}

// A window position in 1/256 pixels.
long long snapped(float position)
{
    if (!(std::fabs(position) < 1e15f)) return position < 0 ? -(1LL << 50) : (1LL << 50);
    return std::llrint((double)position * SubpixelSteps);
}

// The largest integer i with i * 256 <= fixed, and the smallest with
// i * 256 >= fixed, for either sign.
long long floorPixels(long long fixed)
{
    long long q = fixed / SubpixelSteps;
    return (fixed % SubpixelSteps < 0) ? q - 1 : q;
}

long long ceilPixels(long long fixed)
{
    long long q = fixed / SubpixelSteps;
    return (fixed % SubpixelSteps > 0) ? q + 1 : q;
}

int clampTo(long long value, int lo, int hi)
{
    return (int)std::max<long long>(lo, std::min<long long>(value, hi));
}

}  // namespace

// c * 255/256 plus 2^15 leaves round(c * 255) in the float's low byte, the
// rounding done by the addition: to the nearest, ties to even.
unsigned char colourByte(float c)
{
    if (!(c > 0)) return 0;
    if (c >= 1) return 255;
    float biased = c * (255.0f / 256.0f) + 32768.0f;
    uint32_t bits;
    std::memcpy(&bits, &biased, sizeof bits);
    return (unsigned char)(bits & 0xff);
}

unsigned char onePixelColourByte(float c)
{
    if (!(c > 0)) return 0;
    if (c >= 1) return 255;
    return (unsigned char)((int)(c * 65535.0f) >> 8);
}

float View::windowX(float x) const { return onAxis(x, -0.5f, vw, width); }
float View::windowY(float y) const { return onAxis(y, -0.5f, vh, height); }

// A kept picture is white, one that is not kept holds no pixels at all.
static void whiteImage(RgbImage& image, bool kept, int width, int height)
{
    image.width = kept ? width : 0;
    image.height = kept ? height : 0;
    image.rgb.assign((size_t)image.width * image.height * 3, 255);
    if (!kept) image.rgb.shrink_to_fit();
}

void Framebuffer::project(int width, int height, float vw, float vh)
{
    v = {width, height, vw, vh};
    whiteImage(back, keepScreen, width, height);
    whiteImage(virtualBack, keepVirtual, (int)vw + 1, (int)vh + 1);
    computeSpans();
}

void Framebuffer::keepPictures(bool screen, bool virtualPixels)
{
    keepScreen = screen;
    keepVirtual = virtualPixels;
    project(v.width, v.height, v.vw, v.vh);
}

void Framebuffer::releasePictures(RgbImage& screen, RgbImage& virtualPixels)
{
    screen = std::move(back);
    virtualPixels = std::move(virtualBack);
    keepPictures(false, false);
}

void Framebuffer::clear()
{
    std::fill(back.rgb.begin(), back.rgb.end(), 255);
    std::fill(virtualBack.rgb.begin(), virtualBack.rgb.end(), 255);
}

// Columns x0 ... x1 and rows y0 ... y1 (from the bottom), clipped to the
// window, in one colour.
void Framebuffer::fill(int x0, int x1, int rowFromBottom0, int rowFromBottom1, const unsigned char* rgb)
{
    x0 = std::max(x0, 0);
    x1 = std::min(x1, back.width - 1);
    rowFromBottom0 = std::max(rowFromBottom0, 0);
    rowFromBottom1 = std::min(rowFromBottom1, back.height - 1);
    for (int row = rowFromBottom0; row <= rowFromBottom1; row++) {
        unsigned char* p = &back.rgb[((size_t)(back.height - 1 - row) * back.width + x0) * 3];
        for (int x = x0; x <= x1; x++, p += 3) {
            p[0] = rgb[0];
            p[1] = rgb[1];
            p[2] = rgb[2];
        }
    }
}

// Every point of a frame has the same size, so the screen pixels each
// virtual column and row covers are worked out once per view and size.
void Framebuffer::computeSpans()
{
    columnSpans.clear();
    rowSpans.clear();
    for (int x = 0; x <= (int)v.vw; x++) columnSpans.push_back(columnsOf(x));
    for (int y = 0; y <= (int)v.vh; y++) rowSpans.push_back(rowsOf(y));
}

static long long fixedSize(float pointSize)
{
    return std::max<long long>(SubpixelSteps, std::llrint((double)pointSize * SubpixelSteps));
}

void Framebuffer::setPointSize(float size)
{
    pointSize = size;
    colourOfPoint = (fixedSize(size) == SubpixelSteps) ? onePixelColourByte : colourByte;
    computeSpans();
}

// The square's left edge, less half a pixel, so that column i has its
// centre on the edge when i equals it: columns i with left <= i < right.
Framebuffer::Span Framebuffer::columnsOf(int x) const
{
    long long size = fixedSize(pointSize);
    long long left = snapped(v.windowX((float)x)) - SubpixelSteps / 2 - size / 2;
    return {clampTo(ceilPixels(left), -1, v.width), clampTo(ceilPixels(left + size) - 1, -1, v.width)};
}

// Likewise for the bottom edge, but rows j with bottom < j <= top.
Framebuffer::Span Framebuffer::rowsOf(int y) const
{
    long long size = fixedSize(pointSize);
    long long bottom = snapped(v.windowY((float)y)) - SubpixelSteps / 2 - size / 2;
    return {clampTo(floorPixels(bottom) + 1, -1, v.height), clampTo(floorPixels(bottom + size), -1, v.height)};
}

void Framebuffer::point(int x, int y, float r, float g, float b)
{
    bool onGrid = x >= 0 && x < (int)columnSpans.size() && y >= 0 && y < (int)rowSpans.size();
    const unsigned char rgb[3] = {colourOfPoint(r), colourOfPoint(g), colourOfPoint(b)};
    if (onGrid && keepVirtual) {
        unsigned char* p = &virtualBack.rgb[((size_t)(virtualBack.height - 1 - y) * virtualBack.width + x) * 3];
        std::copy(rgb, rgb + 3, p);
    }
    if (!keepScreen) return;
    Span columns = onGrid ? columnSpans[(size_t)x] : columnsOf(x);
    Span rows = onGrid ? rowSpans[(size_t)y] : rowsOf(y);
    fill(columns.first, columns.last, rows.first, rows.last, rgb);
}

void Framebuffer::grid(int virtWidth, int virtHeight)
{
    if (!keepScreen) return;
    for (float x = -0.5f; x <= virtWidth + 1; x += 1.0f) {
        int column = clampTo(ceilPixels(snapped(v.windowX(x))) - 1, -1, back.width);
        fill(column, column, 0, back.height - 1, Black);
    }
    for (float y = -0.5f; y <= virtHeight + 1; y += 1.0f) {
        int row = clampTo(ceilPixels(snapped(v.windowY(y))) - 1, -1, back.height);
        fill(0, back.width - 1, row, row, Black);
    }
}

void Framebuffer::swap()
{
    swapCount++;
    if (onSwap) onSwap(*this);
}
