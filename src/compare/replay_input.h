// What a replay hands a GL pipeline, worked out without GL so that the
// native program and the web page feed theirs the same: the corners of
// every block in one buffer, and how each block is drawn.
#ifndef REFERENCE_REPLAY_INPUT_H
#define REFERENCE_REPLAY_INPUT_H

#include <vector>

#include "frame_record.h"
#include "libImage.h"

const int FloatsPerCorner = 11;   // clip x, y, z, w; r, g, b; s, t; virtual x, y

enum class Texturing { None, Texels, MissingTexels };

struct ReplayBlock {
    int block = 0;
    bool triangle = false;       // else points, neither depth-tested nor written to depth
    int first = 0, count = 0;    // corners in the buffer
    const IMAGE* image = nullptr;
    Texturing texturing = Texturing::None;
    float missingTexel[3] = {0, 0, 0};   // what a texture without pixels gives
    bool clamp = false;
    bool perspective = false;    // texture coordinates blended perspective-correct
    bool inFront = false;        // every corner has w > 0 and a finite virtual position
};

struct ReplayInput {
    std::vector<float> corners;
    std::vector<ReplayBlock> blocks;
};

ReplayInput replayInput(const ComparedFrame& frame);

#endif
