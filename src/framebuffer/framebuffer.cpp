// The framebuffer screen's drawing: the window's squares and lines, placed
// on the screen pixels and in the colours the window's GL gives them
// (screen_geometry.h and screen_colour.h state how).
#include "framebuffer.h"

#include <algorithm>

namespace {

const unsigned char Black[3] = {0, 0, 0};

}  // namespace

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
    columnBytes.clear();
    rowBytes.clear();
    auto single = [](Span s, int size) { return s.first == s.last && s.first >= 0 && s.first < size; };
    for (int x = 0; x <= (int)v.vw; x++) {
        columnSpans.push_back(columnsOf(x));
        columnBytes.push_back(single(columnSpans.back(), v.width) ? 3L * columnSpans.back().first : -1);
    }
    for (int y = 0; y <= (int)v.vh; y++) {
        rowSpans.push_back(rowsOf(y));
        long fromTop = v.height - 1 - rowSpans.back().first;
        rowBytes.push_back(single(rowSpans.back(), v.height) ? 3L * v.width * fromTop : -1);
    }
}

void Framebuffer::setPointSize(float size)
{
    pointSize = size;
    colourOfPoint = colourRuleFor(size);
    computeSpans();
}

Span Framebuffer::columnsOf(int x) const { return pointColumns(v, pointSize, x); }
Span Framebuffer::rowsOf(int y) const { return pointRows(v, pointSize, y); }

void Framebuffer::point(int x, int y, float r, float g, float b)
{
    if (!keepScreen && !keepVirtual) return;
    bool onGrid = x >= 0 && x < (int)columnSpans.size() && y >= 0 && y < (int)rowSpans.size();
    const unsigned char rgb[3] = {colourOfPoint(r), colourOfPoint(g), colourOfPoint(b)};
    if (onGrid && keepVirtual) {
        unsigned char* p = &virtualBack.rgb[((size_t)(virtualBack.height - 1 - y) * virtualBack.width + x) * 3];
        std::copy(rgb, rgb + 3, p);
    }
    if (!keepScreen) return;
    if (onGrid && columnBytes[(size_t)x] >= 0 && rowBytes[(size_t)y] >= 0) {
        // One screen pixel, as at pixel size 1: a store, no span to fill.
        std::copy(rgb, rgb + 3, &back.rgb[(size_t)(rowBytes[(size_t)y] + columnBytes[(size_t)x])]);
        return;
    }
    Span columns = onGrid ? columnSpans[(size_t)x] : columnsOf(x);
    Span rows = onGrid ? rowSpans[(size_t)y] : rowsOf(y);
    fill(columns.first, columns.last, rows.first, rows.last, rgb);
}

RgbImage Framebuffer::enlarged(const RgbImage& virtualPixels, bool withGrid) const
{
    Framebuffer f;
    f.keepScreen = true;
    f.keepVirtual = false;
    f.setPointSize(pointSize);
    f.project(v.width, v.height, v.vw, v.vh);
    int columns = std::min(virtualPixels.width, (int)f.columnSpans.size());
    int rows = std::min(virtualPixels.height, (int)f.rowSpans.size());
    // White is the cleared screen: drawn, it would cover the edge of a
    // neighbour's square where squares overlap, as the window's do without
    // the grid.
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < columns; x++) {
            const unsigned char* rgb = virtualPixels.at(x, virtualPixels.height - 1 - y);
            if (rgb[0] == 255 && rgb[1] == 255 && rgb[2] == 255) continue;
            Span c = f.columnSpans[(size_t)x], r = f.rowSpans[(size_t)y];
            f.fill(c.first, c.last, r.first, r.last, rgb);
        }
    if (withGrid) f.grid(virtualPixels.width - 1, virtualPixels.height - 1);
    return std::move(f.back);
}

void Framebuffer::grid(int virtWidth, int virtHeight)
{
    if (!keepScreen) return;
    for (float x = -0.5f; x <= virtWidth + 1; x += 1.0f) {
        int column = lineColumn(v, x);
        fill(column, column, 0, back.height - 1, Black);
    }
    for (float y = -0.5f; y <= virtHeight + 1; y += 1.0f) {
        int row = lineRow(v, y);
        fill(0, back.width - 1, row, row, Black);
    }
}

void Framebuffer::swap()
{
    swapCount++;
    if (onSwap) onSwap(*this);
}

void toRgba(const RgbImage& image, std::vector<unsigned char>& pixels)
{
    size_t count = (size_t)image.width * image.height;
    pixels.resize(count * 4);
    for (size_t i = 0; i < count; i++) {
        pixels[4 * i] = image.rgb[3 * i];
        pixels[4 * i + 1] = image.rgb[3 * i + 1];
        pixels[4 * i + 2] = image.rgb[3 * i + 2];
        pixels[4 * i + 3] = 255;
    }
}
