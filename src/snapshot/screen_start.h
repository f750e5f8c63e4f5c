// The framebuffer screen at start-up, for the programs without a window.
#ifndef SNAPSHOT_SCREEN_START_H
#define SNAPSHOT_SCREEN_START_H

#include "options.h"

// The window's size of --window at the pixel size of --pixel-size, as the
// window starts at its own: before any key, without a line.
void startScreen(const Options& options);

#endif
