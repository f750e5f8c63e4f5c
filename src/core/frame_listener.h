// A listener to what a frame draws: each block as the rasteriser receives
// it, each virtual pixel set, and the frame boundaries. A program that wants
// to see a frame (the comparison with a real GL pipeline) installs one for a
// redraw; when none is installed, each hook is one untaken branch.
#ifndef FRAME_LISTENER_H
#define FRAME_LISTENER_H

#include "libDefs.h"

struct VLIST;

class FrameListener {
public:
    virtual ~FrameListener() = default;
    // A block at myEnd, after the transform: its type, vertices and their
    // virtual-pixel positions, depths, w, colours and texture coordinates;
    // the bound texture (or null) and whether it is mapped perspective-correctly.
    virtual void block(const VLIST& list, const IMAGE* texture, bool perspective) = 0;
    // A virtual pixel on the grid was set, by the block last announced.
    virtual void pixelSet(int x, int y) = 0;
    virtual void frameCleared() = 0;
    virtual void frameShown() = 0;
};

// The installed listener, or null.
extern FrameListener* Listener;

// What the rasteriser computes for the triangle of `list`'s first three
// vertices at the integer point (x, y): the weights of corners 0, 1 and 2,
// whether all three admit the pixel, and the blended depth.
struct TrianglePixel {
    float weights[3];
    bool inside;
    float depth;
};
TrianglePixel trianglePixel(const VLIST& list, int x, int y);

#endif
