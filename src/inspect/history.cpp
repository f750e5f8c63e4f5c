// The pixel-history probe: what the pipeline hands it at the inspected
// pixel, frame by frame, and the history that leaves.
#include "history.h"

PixelProbe::PixelProbe(int x, int y, const std::string& scene, int frame, int frames)
{
    recorded.x = x;
    recorded.y = y;
    recorded.scene = scene;
    recorded.frame = frame;
    recorded.frames = frames;
}

// Every block is walked, but only at the inspected pixel: nothing else is
// drawn, for nothing else changes what that pixel holds.
Box PixelProbe::walkedPart(const BlockStart&)
{
    return Box{recorded.x, recorded.y, recorded.x, recorded.y};
}

bool PixelProbe::decided(const PixelEvent& event)
{
    recorded.events.push_back(event);
    return true;
}

bool PixelProbe::cleared()
{
    if (frame == recorded.frame)
        for (float& c : recorded.shown) c = 1.0f;
    return false;
}

bool PixelProbe::pixelSet(int x, int y, const float* rgb)
{
    if (frame == recorded.frame && x == recorded.x && y == recorded.y)
        for (int c = 0; c < 3; c++) recorded.shown[c] = rgb[c];
    return false;
}

// The depth left is the buffer's value when the inspected frame is shown.
bool PixelProbe::swapped()
{
    if (frame == recorded.frame) {
        recorded.inDepthBuffer = recorded.x < MAXPIX && recorded.y < MAXPIX;
        if (recorded.inDepthBuffer) recorded.depth = Zbuf[recorded.x][recorded.y];
    }
    return false;
}
