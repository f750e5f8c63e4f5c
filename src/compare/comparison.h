// pixelpipe's picture against GL's, pixel by pixel, and for every pixel that
// differs the convention that explains it.
#ifndef REFERENCE_COMPARISON_H
#define REFERENCE_COMPARISON_H

#include <string>
#include <vector>

#include "gl_picture.h"

enum class Difference { Same, Colour, OnlyPixelpipe, OnlyGl };
const int DifferenceKinds = 4;

enum class Cause {
    SamplePoint, Perspective, FillRule, Rounding, Clipping, DepthTie, TexelBoundary, BufferEdge, Unexplained
};
const int CauseKinds = 9;

// "same", "colour", "only_pixelpipe", "only_gl"; "sample_point", ...
const char* differenceName(Difference d);
const char* causeName(Cause c);

// The colour of virtual pixel (x, y) of a picture of virtual pixels, whose
// rows run from the top.
const unsigned char* colourAt(const RgbImage& picture, int x, int y);

struct DifferingPixel {
    int x = 0, y = 0;              // virtual pixel, from the bottom left
    Difference kind = Difference::Colour;
    unsigned char pixelpipe[3] = {0, 0, 0}, gl[3] = {0, 0, 0};
    Cause cause = Cause::Unexplained;
    bool alsoRounding = false;     // the cause leaves GL within one colour step, not exact
    std::string evidence;          // for the causes shown by evidence: a JSON object of it
    int block = 0;                 // pixelpipe's block there, else GL's
    int glBlock = 0;               // GL's block there (0: none)
};

// GL's picture drawn its own way, with pixelpipe's sampling point, with
// pixelpipe's sampling point and interpolation, and with those and nothing
// clipped (empty where the GL at hand cannot draw it so).
struct Replays {
    GlPicture natural, samplePoint, interpolation, unclipped;
};

struct Comparison {
    int counts[DifferenceKinds] = {};
    int causes[CauseKinds] = {};
    std::vector<DifferingPixel> pixels;   // row by row from the bottom
};

Comparison compare(const ComparedFrame& frame, const Replays& gl, int subpixelBits);

// What GL's picture does at virtual pixel (x, y), as compare() finds it.
DifferingPixel comparePixel(const ComparedFrame& frame, const Replays& gl, int subpixelBits, int x, int y);

// Same pixels grey (lighter where the picture is lighter), only in
// pixelpipe magenta, only in GL cyan, different colours yellow.
RgbImage differencePicture(const ComparedFrame& frame, const GlPicture& gl);

// Same pixels grey as above, each differing pixel in its cause's colour.
RgbImage causePicture(const ComparedFrame& frame, const Comparison& c);
const unsigned char* causeColour(Cause c);
// "sample_point blue (0, 114, 178), perspective ...": what causePicture's
// colours mean, one line.
std::string causeLegend();

#endif
