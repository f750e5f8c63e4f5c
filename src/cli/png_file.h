// PNG encoding with libpng.
#ifndef SNAPSHOT_PNG_FILE_H
#define SNAPSHOT_PNG_FILE_H

#include <cstdio>

#include "framebuffer.h"

// Writes `image` as an 8-bit RGB PNG to `fp`. The same pixels always give
// the same bytes: no time stamp, fixed compression. Returns 0 when done,
// else the errno of the write that failed, or ENOMEM if libpng ran out of
// memory; libpng itself prints nothing.
int writePng(FILE* fp, const RgbImage& image);

#endif
