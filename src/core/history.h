// Pixel history: while one virtual pixel is inspected, the point and
// triangle paths record every decision they make at that pixel during one
// frame. The rasteriser tests once per triangle whether the pixel lies in its
// box and then recomputes that one pixel with its own helpers; when nothing
// is inspected, the probe is one untaken branch per block.
#ifndef HISTORY_H
#define HISTORY_H

#include <string>
#include <vector>

#include "mygl.h"
#include "scenario.h"

enum class Verdict {
    Drawn,     // set: a point, or a triangle's pixel nearer than the buffer
    Hidden,    // a triangle's pixel that is not nearer than the buffer
    Outside,   // a pixel of a triangle's box that a weight excludes
};

// The verdict in one word: "drawn", "hidden" or "outside".
const char* verdictName(Verdict verdict);

// One primitive at the inspected pixel.
struct PixelEvent {
    int block = 0;              // myBegin ... myEnd block of the frame, from 1
    int frame = 1;              // animation frame, from 1
    int type = POINTS;          // POINTS or TRIANGLES
    Verdict verdict = Verdict::Drawn;
    float colour[3] = {0, 0, 0};
    SourceLine source;          // where the block's myBegin came from
    SourceLine lines[3];        // where each corner's myVertex came from (a point: [0])

    float position[2] = {0, 0};  // a point: virtual x and y before rounding

    // A triangle: its corners as transformed (virtual x, y, depth, w), the
    // weights of corners 0, 1 and 2 at the pixel (alpha, beta, gamma), the
    // pixel's depth and the depth buffer's value before it was tested.
    float corners[3][4] = {};
    float weights[3] = {0, 0, 0};
    float depth = 0;
    float bufferDepth = 0;

    // A textured triangle: its coordinates at the pixel, and the texel read
    // there, unless the texture has no pixel data.
    bool textured = false;
    bool perspective = false;
    bool hasTexels = false;
    bool clamp = false;
    float texCoord[2] = {0, 0};
    int texel[2] = {0, 0};       // column, row from the top
};

struct PixelHistory {
    int x = 0, y = 0;
    std::string scene = std::string(1, StartupScene);   // a scene's letter, or a script's name
    int frame = 1;                  // the frame inspected
    int frames = 1;                 // frames the scene draws
    std::vector<PixelEvent> events; // in drawing order
    float shown[3] = {1, 1, 1};     // the colour last set there, else white
    float pointSize = 1;            // the screen's, for the bytes a colour shows as
    bool inDepthBuffer = true;      // the buffer ends at MAXPIX - 1
    float depth = ClearDepth;       // left in the depth buffer

    // Whether a triangle has written the depth buffer at the pixel.
    bool depthWritten() const { return inDepthBuffer && depth != ClearDepth; }
};

// What the pipeline's hooks consult.
struct PixelProbe {
    bool on = false;   // the inspected frame is being drawn
    int x = -1, y = -1;
    int block = 0;     // blocks begun in the current frame

    bool inBox(int xMin, int yMin, int xMax, int yMax) const
    {
        return on && xMin <= x && x <= xMax && yMin <= y && y <= yMax;
    }
};

extern PixelProbe Probe;

// Adds an event at the inspected pixel, numbered with the current block
// and frame.
void recordEvent(PixelEvent event);

// The frame cycle of an inspecting redraw: start, then for every picture the
// shell clears, sets a pixel in and swaps, the matching call; finish returns
// what was recorded in frame `frame`.
void startProbe(int x, int y, const std::string& scene, int frame, int frames);
void probeClear();
void probeSetPixel(int x, int y, float r, float g, float b);
void probeSwap();
PixelHistory finishProbe();

#endif
