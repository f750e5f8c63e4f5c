// The screen interface as a sink. The pipeline calls setpixel through
// another file, so the compiler cannot drop the work that leads to a pixel;
// the count also lets each benchmark check that it really drew.
#include "sink_screen.h"

#include "screen.h"

namespace sink {

long long pixels = 0;
long long grids = 0;
long long swaps = 0;

}  // namespace sink

void setpixel(int, int, float, float, float) { sink::pixels++; }
void DrawPixelGrid() { sink::grids++; }
void ScreenClear() {}
void ScreenSwap() { sink::swaps++; }
void ScreenPointSize(float) {}
void ScreenRedisplay() {}
void ScreenProject(int, int, float, float) {}

void ScreenReadRow(int, int width, unsigned char* rgb)
{
    for (int i = 0; i < width * 3; i++) rgb[i] = 0;
}
