#include "screen_colour.h"

#include <cstdint>
#include <cstring>

namespace {

// c * 255/256 plus 2^15 leaves round(c * 255) in the float's low byte, the
// rounding done by the addition: to the nearest, ties to even.
unsigned char roundedByte(float c)
{
    if (!(c > 0)) return 0;
    if (c >= 1) return 255;
    float biased = c * (255.0f / 256.0f) + 32768.0f;
    uint32_t bits;
    std::memcpy(&bits, &biased, sizeof bits);
    return (unsigned char)(bits & 0xff);
}

unsigned char sixteenBitByte(float c)
{
    if (!(c > 0)) return 0;
    if (c >= 1) return 255;
    return (unsigned char)((int)(c * 65535.0f) >> 8);
}

}  // namespace

// One pixel: a size that the rasteriser's 1/256 pixels round to 1 or less.
ColourRule colourRuleFor(float pointSize)
{
    return (double)pointSize * 256 <= 256.5 ? sixteenBitByte : roundedByte;
}

unsigned char screenByte(float c, float pointSize)
{
    return colourRuleFor(pointSize)(c);
}

unsigned char fadedGrey(const unsigned char* rgb)
{
    int light = (rgb[0] * 30 + rgb[1] * 59 + rgb[2] * 11) / 100;
    return (unsigned char)(96 + light / 2);
}
