/*
 * Turns a captured goal frame and its differing pixels into pictures. differenceMarks works out
 * the virtual pixels' colours and drawn flags; one path then paints them through a Framebuffer at
 * the window's scale, another copies the colours one to one. Captured frames take the same two
 * paths with their own colours. The scaled path reads window size, pixel size and grid from the
 * shell at the call, so the shell must be set up for the scene first.
 */
#include "difference_picture.h"

#include <algorithm>

#include "screen_colour.h"
#include "shell.h"

// Indexed by the kind's number, so the rows must keep the order of PixelKind.
const unsigned char* kindMark(PixelKind kind)
{
    static const unsigned char Marks[PixelKinds][3] = {{255, 0, 255}, {0, 255, 255}, {255, 255, 0}};
    return Marks[(int)kind];
}

MarkedFrame differenceMarks(const CapturedFrame& goal, const std::vector<PixelDifference>& pixels)
{
    MarkedFrame marked;
    marked.drawn = goal.written;
    std::vector<unsigned char>& rgb = marked.rgb;
    // White is laid down first; pixels that neither side draws keep it.
    rgb.assign(goal.rgb.size(), 255);
    for (int y = 0; y < goal.rows; y++)
        for (int x = 0; x < goal.columns; x++) {
            if (!goal.isWritten(x, y)) continue;
            unsigned char grey = fadedGrey(goal.colour(x, y));
            for (int c = 0; c < 3; c++) rgb[((size_t)y * goal.columns + x) * 3 + c] = grey;
        }
    for (const PixelDifference& p : pixels) {
        // The list may hold other frames' differences too.
        if (p.frame != goal.frame) continue;
        const unsigned char* mark = kindMark(p.kind);
        size_t at = (size_t)p.y * goal.columns + p.x;
        for (int c = 0; c < 3; c++) rgb[at * 3 + c] = mark[c];
        // The goal does not draw an extra pixel, so without this screenPicture would skip its
        // mark.
        marked.drawn[at] = 1;
    }
    return marked;
}

// `rgb`, in the layout of `frame`, drawn where `drawn` says as the window
// draws virtual pixels, in a window of the shell's size, pixel size and grid.
static RgbImage screenPicture(const CapturedFrame& frame, const std::vector<unsigned char>& rgb,
                              const std::vector<unsigned char>& drawn)
{
    Framebuffer picture;
    picture.keepPictures(true, false);
    picture.setPointSize((float)PixelSize);
    picture.project(RealWidth, RealHeight, (float)VirtWidth, (float)VirtHeight);
    picture.clear();
    for (int y = 0; y < frame.rows; y++)
        for (int x = 0; x < frame.columns; x++) {
            size_t at = (size_t)y * frame.columns + x;
            if (!drawn[at]) continue;
            const unsigned char* c = &rgb[at * 3];
            picture.point(x, y, c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f);
        }
    // Drawn after the points, so that they do not cover it.
    if (Grid) picture.grid(VirtWidth, VirtHeight);
    RgbImage screen, unused;
    picture.releasePictures(screen, unused);
    return screen;
}

// Rows from the bottom turned into an image's rows from the top.
static RgbImage virtualImage(const CapturedFrame& frame, const std::vector<unsigned char>& rgb)
{
    RgbImage out;
    out.width = frame.columns;
    out.height = frame.rows;
    out.rgb.resize(rgb.size());
    size_t row = (size_t)frame.columns * 3;
    // Of 3 rows, row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
    for (int y = 0; y < frame.rows; y++)
        std::copy(rgb.begin() + y * row, rgb.begin() + (y + 1) * row, out.rgb.begin() + (frame.rows - 1 - y) * row);
    return out;
}

RgbImage differencePicture(const CapturedFrame& goal, const std::vector<PixelDifference>& pixels)
{
    MarkedFrame marked = differenceMarks(goal, pixels);
    return screenPicture(goal, marked.rgb, marked.drawn);
}

RgbImage differenceVirtual(const CapturedFrame& goal, const std::vector<PixelDifference>& pixels)
{
    // The drawn flags can be dropped, as undrawn pixels are already white.
    return virtualImage(goal, differenceMarks(goal, pixels).rgb);
}

RgbImage framePicture(const CapturedFrame& frame)
{
    return screenPicture(frame, frame.rgb, frame.written);
}

RgbImage frameVirtual(const CapturedFrame& frame)
{
    return virtualImage(frame, frame.rgb);
}
