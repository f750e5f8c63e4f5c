// A picture a GPU drew of a recorded frame, as the comparison reads it:
// colours and, at each pixel, the block drawn there last.
#ifndef COMPARE_GL_PICTURE_H
#define COMPARE_GL_PICTURE_H

#include "frame_record.h"

struct GlPicture {
    RgbImage picture;   // top row first
    BlockGrid owner;    // the block GL drew last at each pixel
};

#endif
