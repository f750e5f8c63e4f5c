// The pipeline fuzzer's screen: the checks of setpixel; the other screen
// calls do nothing.
#include "checked_screen.h"

#include "fuzz_support.h"
#include "screen.h"
#include "shell.h"

namespace checkedScreen {

bool expectTexels = false;
long sets = 0;
Watched watched;

// Starting from a fresh record drops the count and colour of the pixel watched before. Watching
// (-1, -1) switches recording off, as no pixel of the grid has such coordinates.
void watch(int x, int y)
{
    watched = Watched();
    watched.x = x;
    watched.y = y;
}

}  // namespace checkedScreen

void setpixel(int x, int y, float r, float g, float b)
{
    // Both upper bounds are inclusive, because VirtWidth and VirtHeight are themselves the last
    // column and row.
    fuzzCheck(x >= 0 && x <= VirtWidth && y >= 0 && y <= VirtHeight,
              "setpixel gets only pixels of the grid");
    if (checkedScreen::expectTexels)
        fuzzCheck(isUnitColour(r) && isUnitColour(g) && isUnitColour(b),
                  "a textured triangle's pixels have texel colours");
    // Never set back to zero here: a caller takes the difference around a block to get that
    // block's pixels.
    checkedScreen::sets++;
    checkedScreen::Watched& w = checkedScreen::watched;
    if (x == w.x && y == w.y) {
        w.sets++;
        w.last[0] = r;
        w.last[1] = g;
        w.last[2] = b;
    }
}

void DrawPixelGrid() {}
void ScreenClear() {}
void ScreenSwap() {}
void ScreenPointSize(float) {}
void ScreenRedisplay() {}
void ScreenProject(int, int, float, float) {}

void ScreenReadRow(int, int width, unsigned char* rgb)
{
    for (int i = 0; i < width * 3; i++) rgb[i] = 0;
}
