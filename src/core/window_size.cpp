// Reading WIDTHxHEIGHT. The digits are counted up only while the value is
// still within the limit, so any number of them can neither overflow nor
// wrap around to a small side.
#include "window_size.h"

namespace {

// A side of 1 ... maxSide in text[begin, end): digits only.
bool parseSide(const std::string& text, size_t begin, size_t end, int maxSide, int& side)
{
    if (begin == end) return false;
    long long value = 0;
    for (size_t i = begin; i < end; i++) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        if (value <= maxSide) value = value * 10 + (c - '0');
    }
    if (value < 1 || value > maxSide) return false;
    side = (int)value;
    return true;
}

}  // namespace

bool parseWindowSize(const std::string& text, int maxSide, int& width, int& height)
{
    size_t x = text.find('x');
    int w, h;
    if (x == std::string::npos || !parseSide(text, 0, x, maxSide, w) ||
        !parseSide(text, x + 1, text.size(), maxSide, h))
        return false;
    width = w;
    height = h;
    return true;
}
