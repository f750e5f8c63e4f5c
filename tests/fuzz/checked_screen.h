// The screen behind the pipeline fuzzer: it draws nothing, it checks. Every
// pixel handed to setpixel must lie on the virtual grid, and while a
// textured triangle is drawn every colour must be a texel's, in [0, 1].
#ifndef CHECKED_SCREEN_H
#define CHECKED_SCREEN_H

namespace checkedScreen {

extern bool expectTexels;   // set while a textured triangle block is drawn
extern long sets;           // setpixel calls so far

// The pixel whose history is recorded, and what setpixel got there since
// watch() was called.
struct Watched {
    int x = -1, y = -1;
    int sets = 0;
    float last[3] = {0, 0, 0};
};
extern Watched watched;
void watch(int x, int y);

}  // namespace checkedScreen

#endif
