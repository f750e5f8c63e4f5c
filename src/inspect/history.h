// Pixel history: every decision the pipeline made at one virtual pixel in
// one frame, found by drawing the frame again with a listener (listener.h)
// that walks only that pixel, with the rasteriser's own one-pixel helpers.
#ifndef HISTORY_H
#define HISTORY_H

#include <functional>
#include <string>
#include <vector>

#include "listener.h"
#include "mygl.h"
#include "scenario.h"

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

// The listener that records a pixel's history: installed for a redraw, it
// walks only the inspected pixel of the inspected frame and draws nothing
// else.
class PixelProbe : public FrameListener {
public:
    PixelProbe(int x, int y, const std::string& scene, int frame, int frames);

    bool drawsIn(int frame) override { return frame == recorded.frame; }
    Box walkedPart(const BlockStart& b) override;
    bool decided(const PixelEvent& event) override;
    bool cleared() override;
    bool pixelSet(int x, int y, const float* rgb) override;
    bool swapped() override;

    const PixelHistory& history() const { return recorded; }

private:
    PixelHistory recorded;
};

// What the pipeline did at virtual pixel (x, y) in frame `frame` (from 1;
// 0 for the frame the scene ends on) of the current scene, found by drawing
// the scene again without the screen and without its messages.
PixelHistory historyOf(int x, int y, int frame);

// The virtual pixel whose colour a window pixel shows (x from the left, y
// down from the top, as window systems count): where two squares overlap,
// the one seen; between squares, the nearest. False if it lies off the grid.
bool virtualPixelAt(int windowX, int windowY, int* x, int* y);

// A left click at window pixel (windowX, windowY): prints the history of
// the virtual pixel there in frame `frame` (0: the frame the scene ends on,
// which the window shows), or says the click is off the grid. A front end
// that shows more of the history than its text is given it first, in
// `beforePrinting`.
void clickCallback(int windowX, int windowY, int frame = 0,
                   const std::function<void(const PixelHistory&)>& beforePrinting = {});

#endif
