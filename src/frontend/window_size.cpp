// Reading WIDTHxHEIGHT: two whole numbers, each read as every number the
// user types is.
#include "window_size.h"

#include "whole_number.h"

bool parseWindowSize(const std::string& text, int maxSide, int& width, int& height)
{
    size_t x = text.find('x');
    int w, h;
    if (x == std::string::npos || !parseCount(text.substr(0, x), maxSide, w) ||
        !parseCount(text.substr(x + 1), maxSide, h))
        return false;
    width = w;
    height = h;
    return true;
}
