// Looking things up in a recorded frame.
#include "frame_record.h"

#include <algorithm>

// Binary-searches a frame's tests for one pixel's run, which works only once they are sorted by
// this order.
bool pixelOrder(const PixelTest& a, const PixelTest& b)
{
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

std::pair<const PixelTest*, const PixelTest*> ComparedFrame::testsAt(int x, int y) const
{
    PixelTest key;
    key.x = x;
    key.y = y;
    auto range = std::equal_range(tests.begin(), tests.end(), key, pixelOrder);
    // Growing tests invalidates these pointers; a pixel without tests gives two equal ones.
    return {tests.data() + (range.first - tests.begin()), tests.data() + (range.second - tests.begin())};
}
