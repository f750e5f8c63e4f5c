// Two captured frames compared virtual pixel by virtual pixel: the same
// colour bytes where both drew, or nothing drawn in either.
#ifndef PIXEL_DIFFERENCE_H
#define PIXEL_DIFFERENCE_H

#include <string>
#include <vector>

#include "frame_capture.h"

// The goal draws it and the answer does not; the other way round; both,
// in other colours.
enum class PixelKind { Missing, Extra, Colour };
const int PixelKinds = 3;
const char* pixelKindName(PixelKind kind);   // "missing", "extra", "colour"

struct PixelDifference {
    std::string scene;   // a stage exercise's test scene, else empty
    int frame = 1, x = 0, y = 0;
    PixelKind kind = PixelKind::Colour;
    bool inGoal = false, inYours = false;   // drawn there
    unsigned char goal[3] = {255, 255, 255}, yours[3] = {255, 255, 255};
    std::string why;                        // what both pipelines decided there
};

struct FrameCounts {
    std::string scene;       // a stage exercise's test scene, else empty
    bool animated = false;   // whose frames are many
    int frame = 1;
    int counts[PixelKinds] = {};
    int total() const { return counts[0] + counts[1] + counts[2]; }
};

// Counts the pixels where `yours` differs from `goal` (null: the answer
// draws no such frame) and adds them to `pixels` (unless null), row by row
// from the bottom.
FrameCounts compareFrames(const CapturedFrame& goal, const CapturedFrame* yours,
                          std::vector<PixelDifference>* pixels);

#endif
