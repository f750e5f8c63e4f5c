// The frames of a script as the check compares them: each virtual pixel's
// colour bytes and whether anything was drawn there, taken in a redraw of
// their own, so that no screen picture is made.
#ifndef FRAME_CAPTURE_H
#define FRAME_CAPTURE_H

#include <cstddef>
#include <vector>

#include "listener.h"
#include "screen_colour.h"

struct CapturedFrame {
    int frame = 1;               // from 1
    int columns = 0, rows = 0;   // the grid: 0 ... VirtWidth, 0 ... VirtHeight
    std::vector<unsigned char> rgb;       // 3 bytes a pixel, row by row from the bottom
    std::vector<unsigned char> written;   // 1 where a point or triangle set the pixel

    bool isWritten(int x, int y) const { return written[(size_t)y * columns + x] != 0; }
    const unsigned char* colour(int x, int y) const { return &rgb[((size_t)y * columns + x) * 3]; }
};

// Captures the frames in `wanted` (from 1, ascending; empty: every frame,
// or with `lastOnly` the last one drawn).
class FrameCapture : public FrameListener {
public:
    explicit FrameCapture(const std::vector<int>& wanted, bool lastOnly = false);

    bool drawsIn(int frame) override;
    bool walks(const BlockStart&) override { return false; }
    bool cleared() override;
    bool pixelSet(int x, int y, const float* rgb) override;
    bool swapped() override;

    std::vector<CapturedFrame>& frames() { return captured; }

private:
    std::vector<int> wanted;
    bool lastOnly;
    bool drawing = false;   // the frame under way is captured
    ColourRule byte = nullptr;
    CapturedFrame current;
    std::vector<CapturedFrame> captured;
};

#endif
