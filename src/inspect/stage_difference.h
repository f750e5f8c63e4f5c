// The "differs from pixelpipe" view: the virtual pixels where the frame
// drawn with the scene's own stages differs from the frame drawn with the
// pipeline's, each coloured by its kind, the same pixels pale grey.
#ifndef STAGE_DIFFERENCE_H
#define STAGE_DIFFERENCE_H

#include <string>
#include <vector>

enum class PixelDifference {
    Same,
    Missing,   // the pipeline's stages draw the pixel, the scene's do not
    Extra,     // the scene's stages draw it, the pipeline's do not
    Colour,    // both draw it, in colours the screen shows apart
};
const int PixelDifferenceKinds = 4;

struct StageDifference {
    int width = 0, height = 0;            // columns and rows of the grid
    std::vector<PixelDifference> kinds;   // row 0 (bottom) first
    std::vector<float> shown;             // r, g, b with the scene's stages; white where not drawn
    int counts[PixelDifferenceKinds] = {};
    bool staged = false;                  // a block of the frame went through the scene's stages

    PixelDifference at(int x, int y) const { return kinds[(size_t)y * width + x]; }
    int differing() const { return counts[1] + counts[2] + counts[3]; }
};

// "missing", "extra", "colour" ("same").
const char* differenceKindName(PixelDifference kind);

// The step cursor's frame of the current scene, drawn again with the
// scene's stages and with the pipeline's own, compared pixel by pixel.
StageDifference differenceFromPipeline();

// The count, as a line for the user, with the colours' meaning.
std::string differenceText(const StageDifference& difference);

// The colour of a pixel in the view.
void differenceColour(const StageDifference& difference, int x, int y, float rgb[3]);

// Draws the view on the screen, one virtual pixel each.
void drawDifferencePicture(const StageDifference& difference);

#endif
