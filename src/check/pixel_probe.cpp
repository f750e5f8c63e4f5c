#include "pixel_probe.h"

#include <algorithm>

PixelSetProbe::PixelSetProbe(const std::vector<PixelDifference>& pixels)
{
    for (const PixelDifference& p : pixels) {
        events[key(p.frame, p.x, p.y)];
        auto found = boxes.find(p.frame);
        if (found == boxes.end()) {
            boxes[p.frame] = Box{p.x, p.y, p.x, p.y};
            continue;
        }
        Box& box = found->second;
        box = Box{std::min(box.xMin, p.x), std::min(box.yMin, p.y), std::max(box.xMax, p.x),
                  std::max(box.yMax, p.y)};
    }
}

// Every test in the box is carried out: a pixel's decisions depend on its
// own depth alone, so the pixels around change nothing.
bool PixelSetProbe::decided(const PixelEvent& event)
{
    auto found = events.find(key(event.frame, event.x, event.y));
    if (found != events.end()) found->second.push_back(event);
    return true;
}

const std::vector<PixelEvent>& PixelSetProbe::eventsAt(int frame, int x, int y) const
{
    static const std::vector<PixelEvent> none;
    auto found = events.find(key(frame, x, y));
    return found == events.end() ? none : found->second;
}
