// The checker's difference picture at the window's scale, with its grid:
// pixels that match grey by their lightness, missing ones magenta, extra
// ones cyan, ones of another colour yellow, and white where neither
// draws. The page shows the same picture.
#ifndef DIFFERENCE_PICTURE_H
#define DIFFERENCE_PICTURE_H

#include <vector>

#include "framebuffer.h"
#include "frame_capture.h"
#include "pixel_difference.h"

// The colour a kind is marked in.
const unsigned char* kindMark(PixelKind kind);

// The difference picture's virtual pixels, rows from the bottom: the
// colour of each, and whether it is drawn at all (white where not).
struct MarkedFrame {
    std::vector<unsigned char> rgb, drawn;
};
MarkedFrame differenceMarks(const CapturedFrame& goal, const std::vector<PixelDifference>& pixels);

// Frame `goal.frame` of the difference between the goal and the answer
// whose differing pixels are `pixels`, in a window of the shell's size,
// pixel size and grid.
RgbImage differencePicture(const CapturedFrame& goal, const std::vector<PixelDifference>& pixels);

// The same, one image pixel a virtual pixel, rows from the top.
RgbImage differenceVirtual(const CapturedFrame& goal, const std::vector<PixelDifference>& pixels);

// A captured frame as the window shows it, and with one image pixel a
// virtual pixel.
RgbImage framePicture(const CapturedFrame& frame);
RgbImage frameVirtual(const CapturedFrame& frame);

#endif
