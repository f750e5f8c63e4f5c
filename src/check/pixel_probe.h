// The pixel tests at many virtual pixels of many frames, gathered in one
// redraw: the history of each differing pixel without a redraw for each.
#ifndef PIXEL_PROBE_H
#define PIXEL_PROBE_H

#include <map>
#include <unordered_map>
#include <vector>

#include "listener.h"
#include "pixel_difference.h"

class PixelSetProbe : public FrameListener {
public:
    explicit PixelSetProbe(const std::vector<PixelDifference>& pixels);

    bool drawsIn(int frame) override { return boxes.count(frame) != 0; }
    Box walkedPart(const BlockStart& b) override { return boxes[b.frame]; }
    bool decided(const PixelEvent& event) override;

    // The tests at (x, y) of `frame`, in drawing order.
    const std::vector<PixelEvent>& eventsAt(int frame, int x, int y) const;

private:
    static long long key(int frame, int x, int y) { return ((long long)frame << 40) | ((long long)y << 20) | x; }

    std::map<int, Box> boxes;   // around each frame's pixels
    std::unordered_map<long long, std::vector<PixelEvent>> events;
};

#endif
