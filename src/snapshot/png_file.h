// PNG encoding with libpng.
#ifndef SNAPSHOT_PNG_FILE_H
#define SNAPSHOT_PNG_FILE_H

#include <cstdio>

#include "framebuffer.h"

// Writes `image` as an 8-bit RGB PNG to `fp`. The same pixels always give
// the same bytes: no time stamp, fixed compression. Returns false if
// libpng or the file fails.
bool writePng(FILE* fp, const RgbImage& image);

#endif
