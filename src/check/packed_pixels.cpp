/*
 * Writes a frame's pixels as text and reads them back. Each pixel takes six characters, drawn or
 * not, so pixel i starts at 6 * i and needs no separator.
 */
#include "packed_pixels.h"

std::string packedPixels(const CapturedFrame& frame)
{
    static const char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve((size_t)frame.columns * frame.rows * 6);
    for (int y = 0; y < frame.rows; y++)
        for (int x = 0; x < frame.columns; x++) {
            if (!frame.isWritten(x, y)) {
                out += "------";
                continue;
            }
            for (int c = 0; c < 3; c++) {
                // The high half comes first: 200 is 12 * 16 + 8 and gives "c8".
                out += Hex[frame.colour(x, y)[c] >> 4];
                out += Hex[frame.colour(x, y)[c] & 15];
            }
        }
    return out;
}

static int hexDigit(char c)
{
    // Capital letters are refused, since packedPixels writes small ones.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool unpackPixels(const std::string& pixels, CapturedFrame& frame)
{
    size_t count = (size_t)frame.columns * frame.rows;
    // With the length settled here, each entry read below lies inside `pixels`.
    if (frame.columns <= 0 || frame.rows <= 0 || pixels.size() != count * 6) return false;
    frame.rgb.assign(count * 3, 255);
    frame.written.assign(count, 0);
    for (size_t i = 0; i < count; i++) {
        const char* entry = &pixels[i * 6];
        if (std::string(entry, 6) == "------") continue;
        for (int c = 0; c < 3; c++) {
            int high = hexDigit(entry[2 * c]), low = hexDigit(entry[2 * c + 1]);
            // A bad digit leaves `frame` partly filled, so the caller must not use it after false.
            if (high < 0 || low < 0) return false;
            frame.rgb[i * 3 + c] = (unsigned char)(high * 16 + low);
        }
        frame.written[i] = 1;
    }
    return true;
}
