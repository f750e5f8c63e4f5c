// An in-memory screen for the tests: it implements the program's screen
// calls, keeps the virtual pixels of the back buffer and of the frame last
// shown, and records every pixel call in order.
#ifndef CANVAS_H
#define CANVAS_H

#include <string>
#include <vector>

struct PixelCall {
    int x, y;
    float r, g, b;
};

struct Rgb {
    unsigned char r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

const Rgb White = {255, 255, 255};

// A picture of the virtual grid, (VirtWidth + 1) x (VirtHeight + 1).
struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;   // row y = 0 (bottom) first
    Rgb at(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

namespace canvas {

extern std::vector<PixelCall> calls;   // every setpixel since reset()
extern std::vector<std::string> events; // "clear", "grid", "swap", "pixel"...
extern Picture back;                     // what is being drawn
extern Picture shown;                    // the frame last swapped in
extern std::vector<Picture> frames;      // every frame swapped in, in order
extern float pointSize;

// Forgets all calls and fills the back buffer with white at the current
// virtual resolution.
void reset();

// A colour component as the screen's byte at the current point size.
unsigned char toByte(float c);

}  // namespace canvas

#endif
