// One frame as pixelpipe drew it, recorded for the replay through GL: its
// blocks in drawing order as the rasteriser received them, which block set
// each virtual pixel last, and the picture.
#ifndef REFERENCE_FRAME_RECORD_H
#define REFERENCE_FRAME_RECORD_H

#include <vector>

#include "framebuffer.h"
#include "libDefs.h"
#include "mygl.h"

struct RecordedBlock {
    int number = 0;               // in the frame, from 1
    VLIST list;                   // after the transform: what the rasteriser used
    const IMAGE* texture = nullptr;
    bool perspective = false;     // texture coordinates mapped perspective-correctly

    bool isTriangle() const { return list.mode == TRIANGLES && list.n > 2; }
    bool isPoints() const { return list.mode == POINTS; }
};

// A w x h grid of block numbers (0 for none), row 0 at the bottom.
struct BlockGrid {
    int width = 0, height = 0;
    std::vector<int> block;

    void reset(int w, int h) { width = w, height = h, block.assign((size_t)w * h, 0); }
    int& at(int x, int y) { return block[(size_t)y * width + x]; }
    int at(int x, int y) const { return block[(size_t)y * width + x]; }
};

struct RecordedFrame {
    int frame = 1, frames = 1;    // the frame recorded, of the frames the scene draws
    std::vector<RecordedBlock> blocks;
    BlockGrid owner;              // the block that set each virtual pixel last
    RgbImage picture;             // one pixel a virtual pixel, top row first

    int columns() const { return owner.width; }
    int rows() const { return owner.height; }
    const RecordedBlock* block(int number) const
    {
        return number >= 1 && number <= (int)blocks.size() ? &blocks[(size_t)number - 1] : nullptr;
    }
};

// Draws the current scene once more on the framebuffer screen, silently,
// and records frame `frame` (from 1; 0 for the frame the scene ends on).
RecordedFrame recordFrame(int frame);

#endif
