// The window's point and line placement; the rules are stated in the header.
#include "screen_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

const int SubpixelSteps = 256;   // the rasteriser's fixed-point precision
const long long Far = 1LL << 50;  // stands for positions no window reaches

// Normalised device coordinate of `coord` on an axis showing lo ... hi, as
// the orthographic matrix computes it.
float deviceCoordinate(float coord, float lo, float hi)
{
    float scale = 2.0f / (hi - lo);
    float offset = -(hi + lo) / (hi - lo);
    return scale * coord + offset;
}

// A window position in 1/256 pixels, halves away from zero.
long long snapped(float position)
{
    if (!(std::fabs(position) < 1e15f)) return position < 0 ? -Far : Far;
    double fixed = (double)position * SubpixelSteps;
    return (long long)(fixed < 0 ? -std::floor(-fixed + 0.5) : std::floor(fixed + 0.5));
}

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

// A point's side in whole pixels, at least 1.
long long pointWidth(float pointSize)
{
    return std::max<long long>(SubpixelSteps, snapped(pointSize)) / SubpixelSteps;
}

// The first pixel of a point `width` pixels wide at `fixed`: an odd width
// centred on the pixel holding it, an even one from the nearest corner.
long long firstPixel(long long fixed, long long width)
{
    if (width % 2 == 1) return floorPixels(fixed) - (width - 1) / 2;
    return floorPixels(fixed + SubpixelSteps / 2) - width / 2;
}

Span spanFrom(long long first, long long width, int size)
{
    return {clampTo(first, -1, size), clampTo(first + width - 1, -1, size)};
}

// Window positions of a point: x from the left, y from the top.
float pointX(const View& view, int x)
{
    float half = (float)view.width / 2.0f;
    return std::fma(deviceCoordinate((float)x, -0.5f, view.vw), half, half);
}

float pointYFromTop(const View& view, int y)
{
    float half = (float)view.height / 2.0f;
    return std::fma(deviceCoordinate((float)y, -0.5f, view.vh), -half, half);
}

// Window positions of a line, from the left and from the bottom.
float lineX(const View& view, float x)
{
    float half = (float)view.width / 2.0f;
    return deviceCoordinate(x, -0.5f, view.vw) * half + half;
}

float lineY(const View& view, float y)
{
    float half = (float)view.height / 2.0f;
    return deviceCoordinate(y, -0.5f, view.vh) * half + half;
}

}  // namespace

Span pointColumns(const View& view, float pointSize, int x)
{
    long long width = pointWidth(pointSize);
    return spanFrom(firstPixel(snapped(pointX(view, x)), width), width, view.width);
}

Span pointRows(const View& view, float pointSize, int y)
{
    long long width = pointWidth(pointSize);
    long long firstFromTop = firstPixel(snapped(pointYFromTop(view, y)) - 1, width);
    long long firstFromBottom = view.height - (firstFromTop + width);
    return spanFrom(firstFromBottom, width, view.height);
}

int lineColumn(const View& view, float x)
{
    return clampTo(ceilPixels(snapped(lineX(view, x))) - 1, -1, view.width);
}

int lineRow(const View& view, float y)
{
    return clampTo(ceilPixels(snapped(lineY(view, y))) - 1, -1, view.height);
}
