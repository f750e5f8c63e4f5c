// Program state shared by the benchmarks: the virtual grid they draw on and
// the sample textures the textured scenes read.
#ifndef BENCH_SETUP_H
#define BENCH_SETUP_H

// The start-up window, 600 x 400, at the given pixel size. Pixel size 1 also
// turns the grid off, as the '/' key does; any other size shows it.
void useWindowAtPixelSize(int pixelSize);

// Reads clocktower.ppm and brick.ppm from the working directory into the
// image list. Prints one line and returns false if either is missing or
// unreadable.
bool loadSampleTextures();

#endif
