// The depth view: the depth buffer as a grey picture on the grid, nearer
// darker, auto-ranged over the depths present.
#ifndef DEPTH_VIEW_H
#define DEPTH_VIEW_H

#include <string>
#include <vector>

struct DepthPicture {
    int width = 0, height = 0;   // columns and rows of the grid
    std::vector<float> depth;    // row 0 (bottom) first; ClearDepth where nothing was written
    bool any = false;            // some depth was written
    float nearest = 0, farthest = 0;   // over the finite depths written

    float at(int x, int y) const { return depth[(size_t)y * width + x]; }
};

// The depth buffer as it is now, over the current grid. Columns and rows
// beyond the buffer's edge count as never written.
DepthPicture captureDepth();

// The grey of `depth` in the picture: the nearest depth dark, the farthest
// light, one depth alone mid-grey; pale blue where nothing was written.
void depthColour(const DepthPicture& picture, float depth, float rgb[3]);

// The range, as a line for the user.
std::string depthRangeText(const DepthPicture& picture);

// A depth of the range as that line prints it.
std::string depthRangeNumber(float depth);

// Draws the picture on the screen, one virtual pixel each.
void drawDepthPicture(const DepthPicture& picture);

#endif
