// The framebuffer screen at start-up, for the programs without a window.
#ifndef SNAPSHOT_SCREEN_START_H
#define SNAPSHOT_SCREEN_START_H

#include <functional>

#include "options.h"

// The window's size of --window at the pixel size of --pixel-size, as the
// window starts at its own: before any key, without a line.
void startScreen(const Options& options);

// Start-up, then each key of --keys with the frame it asks for; of an
// animation only frame --frame reaches the screen. `beforeLast` runs just
// before the last frame is drawn (start-up's, without keys) and says whether
// the last key's frame is drawn at all. The keys stop once a display of the
// scene script has failed.
void showAfterKeys(const Options& options, const std::function<bool()>& beforeLast);

#endif
