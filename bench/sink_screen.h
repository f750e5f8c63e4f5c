// The benchmark's screen: every screen call is free, and setpixel only counts,
// so what is timed is the pipeline's own work and nothing of a window.
#ifndef SINK_SCREEN_H
#define SINK_SCREEN_H

namespace sink {

extern long long pixels;   // setpixel calls since the program started
extern long long grids;    // DrawPixelGrid calls
extern long long swaps;    // ScreenSwap calls

}  // namespace sink

#endif
