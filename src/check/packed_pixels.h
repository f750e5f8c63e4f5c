// A frame's pixels as an exercise pack holds them: six hex digits a pixel
// drawn and "------" one not, row by row from the bottom.
#ifndef PACKED_PIXELS_H
#define PACKED_PIXELS_H

#include <string>

#include "frame_capture.h"

std::string packedPixels(const CapturedFrame& frame);

// Back into `frame`, whose grid is set: false unless `pixels` holds one
// entry of packedPixels' for each of its pixels.
bool unpackPixels(const std::string& pixels, CapturedFrame& frame);

#endif
