// One frame as pixelpipe drew it, kept for the replay through GL and for
// the causes: the recorder's blocks, which block set each virtual pixel
// last, every pixel test of the frame's blocks, and the picture.
#ifndef REFERENCE_FRAME_RECORD_H
#define REFERENCE_FRAME_RECORD_H

#include <vector>

#include "framebuffer.h"
#include "recorder.h"

// A w x h grid of block numbers (0 for none), row 0 at the bottom.
struct BlockGrid {
    int width = 0, height = 0;
    std::vector<int> block;

    void reset(int w, int h) { width = w, height = h, block.assign((size_t)w * h, 0); }
    int& at(int x, int y) { return block[(size_t)y * width + x]; }
    int at(int x, int y) const { return block[(size_t)y * width + x]; }
};

// What the rasteriser decided in one pixel test: the causes' evidence.
struct PixelTest {
    int x = 0, y = 0, block = 0;
    Verdict verdict = Verdict::Drawn;
    float weights[3] = {0, 0, 0};   // a triangle's, at the pixel
    float depth = 0;                // a triangle's, at the pixel
    bool textured = false;          // a textured triangle's coordinates at the pixel
    float texCoord[2] = {0, 0};
};

// Row by row from the bottom, each row left to right.
bool pixelOrder(const PixelTest& a, const PixelTest& b);

struct ComparedFrame {
    FrameRecord record;
    BlockGrid owner;                // the block that set each virtual pixel last
    RgbImage picture;               // one pixel a virtual pixel, top row first
    std::vector<PixelTest> tests;   // in pixelOrder, each pixel's in drawing order

    int columns() const { return record.gridWidth; }
    int rows() const { return record.gridHeight; }
    // The tests at (x, y), as [first, last).
    std::pair<const PixelTest*, const PixelTest*> testsAt(int x, int y) const;
};

// Draws the current scene once more on the framebuffer screen, silently,
// and keeps frame `frame` (from 1; 0 for the frame the scene ends on).
ComparedFrame recordComparedFrame(int frame);

#endif
