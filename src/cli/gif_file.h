// Animated GIF encoding with giflib: the frames of an animation in one
// picture that every browser, slide program and image viewer plays.
#ifndef SNAPSHOT_GIF_FILE_H
#define SNAPSHOT_GIF_FILE_H

#include <cstdio>
#include <vector>

#include "framebuffer.h"

// Hundredths of a second each frame is shown: ten frames a second, so an
// animation of 40 frames takes four seconds and plays forever.
const int GifFrameDelay = 10;

// Writes `frames` (all of one size) to `fp` as a GIF that loops forever.
// A frame of at most 256 colours keeps them exactly; one of more gets the
// 256 that giflib's median cut chooses for it. The same frames always give
// the same bytes. Returns 0 when done, else the errno of the write that
// failed, or ENOMEM.
int writeGif(FILE* fp, const std::vector<const RgbImage*>& frames);

#endif
