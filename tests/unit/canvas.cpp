// The in-memory screen. Pixels outside the picture are recorded but not
// painted (the real window would clip them).
#include "canvas.h"

#include "screen.h"
#include "screen_colour.h"
#include "shell.h"

namespace canvas {

std::vector<PixelCall> calls;
std::vector<std::string> events;
Picture back;
Picture shown;
std::vector<Picture> frames;
float pointSize = 0;

static Picture blank()
{
    Picture p;
    // Coordinates run from 0 to VirtWidth inclusive, hence one more column than VirtWidth.
    p.width = VirtWidth + 1;
    p.height = VirtHeight + 1;
    p.pixels.assign((size_t)p.width * p.height, White);
    return p;
}

// Call it after a reshape, so that the pictures get the new size; pointSize keeps its value.
void reset()
{
    calls.clear();
    events.clear();
    frames.clear();
    back = blank();
    shown = blank();
}

unsigned char toByte(float c)
{
    return screenByte(c, pointSize);
}

}  // namespace canvas

using namespace canvas;

void setpixel(int x, int y, float r, float g, float b)
{
    // Recorded before the bounds test, so off-picture calls can be checked too.
    calls.push_back({x, y, r, g, b});
    events.push_back("pixel");
    if (x >= 0 && x < back.width && y >= 0 && y < back.height)
        back.pixels[(size_t)y * back.width + x] = {toByte(r), toByte(g), toByte(b)};
}

void DrawPixelGrid() { events.push_back("grid"); }

void ScreenClear()
{
    events.push_back("clear");
    // Only the back picture is wiped; shown keeps the last frame until the next swap.
    back = blank();
}

void ScreenSwap()
{
    events.push_back("swap");
    // A copy: back keeps its pixels, so drawing without a clear goes on over the old frame.
    shown = back;
    frames.push_back(back);
}

void ScreenPointSize(float size)
{
    pointSize = size;
    events.push_back("pointsize");
}

void ScreenRedisplay() { events.push_back("redisplay"); }

void ScreenProject(int, int, float, float)
{
    events.push_back("project");
    // The resolution may have changed, and setpixel clips against the size of back.
    back = blank();
}

void ScreenReadRow(int, int width, unsigned char* rgb)
{
    for (int i = 0; i < width * 3; i++) rgb[i] = 0;
}
