// One way to listen to a frame. While a listener is installed, the
// pipeline tells it about every block it draws and hands it the decisions
// it makes, pixel by pixel, in drawing order; the shell passes it every
// screen call first, and the listener says which reach the screen. The
// pixel-history probe, the frame recorder and the step cursor are
// listeners; each is installed only for a redraw of its own.
//
// With no listener the pipeline draws as fast as it can: one untaken branch
// per block and per pixel set.
#ifndef LISTENER_H
#define LISTENER_H

#include "mygl.h"
#include "stages.h"

enum class Verdict {
    Drawn,     // set: a point, or a triangle's pixel nearer than the buffer
    Hidden,    // a triangle's pixel that is not nearer than the buffer
    Outside,   // a pixel of a triangle's box that a weight excludes
};

// The verdict in one word: "drawn", "hidden" or "outside".
const char* verdictName(Verdict verdict);

// A pixel's decisions: three corners placed, weights, inside, depth, colour
// or texture coordinates, texel.
const int MaxEventDecisions = 8;

// One pixel test: a point on the grid, or a pixel of a triangle's box.
struct PixelEvent {
    int x = 0, y = 0;           // the virtual pixel
    int block = 0;              // myBegin ... myEnd block of the frame, from 1, counted at myEnd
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

    // The decisions of the scene's own stages (stages.h) that led here, in
    // the order made: the corners' places first, then the pixel's. Only the
    // first `decisionCount` are set.
    int decisionCount = 0;
    StageDecision decisions[MaxEventDecisions];
    // Whether a decision at the pixel itself came out otherwise than the
    // pipeline's own.
    bool otherwise() const;
};


// Pixels xMin ... xMax by yMin ... yMax; empty when a minimum passes its
// maximum.
struct Box {
    int xMin = 0, yMin = 0, xMax = -1, yMax = -1;

    bool empty() const { return xMax < xMin || yMax < yMin; }
    bool contains(int x, int y) const { return xMin <= x && x <= xMax && yMin <= y && y <= yMax; }
    long pixels() const { return empty() ? 0 : (long)(xMax - xMin + 1) * (yMax - yMin + 1); }
    Box within(const Box& other) const;
};

// A block as the pipeline is about to draw it: its vertices transformed in
// `list`, the pipeline state it is drawn with, and the pixels it may test
// (a triangle's box; the whole grid for points).
struct BlockStart {
    int frame, block;
    const VLIST& list;
    Box box;
};

class FrameListener {
public:
    virtual ~FrameListener() = default;

    // Whether anything is drawn in frame `frame` of the redraw. If not,
    // its blocks are walked over an empty part, so nothing is tested or
    // drawn, and the depth buffer is not reset for it.
    virtual bool drawsIn(int /*frame*/) { return true; }

    // Every block that reaches myEnd in a frame drawn in, before it draws.
    virtual void blockStarts(const BlockStart&) {}

    // Whether the block's pixels are handed over one by one. If not, the
    // block is drawn as without a listener (its pixels still pass
    // pixelSet). If so, only the part of its box that walkedPart gives is
    // tested; the rest is neither tested nor drawn.
    virtual bool walks(const BlockStart&) { return true; }
    virtual Box walkedPart(const BlockStart& b) { return b.box; }

    // One pixel test of a walked block (a point on the grid, or a pixel of
    // a triangle's box), with its verdict. Returns whether the pipeline
    // carries it out: a drawn pixel is set and its depth stored.
    virtual bool decided(const PixelEvent&) { return true; }

    // The screen calls; each returns whether it reaches the screen.
    virtual bool cleared() { return false; }
    virtual bool pixelSet(int /*x*/, int /*y*/, const float* /*rgb*/) { return false; }
    virtual bool gridDrawn() { return false; }
    virtual bool swapped() { return false; }

    int frame = 1;   // the redraw's frame, from 1
    int block = 0;   // blocks drawn in it (counted at myEnd)
};

// The listener of the redraw under way, or null.
extern FrameListener* Listener;

// Tells the listener that the block in `list`, which may test the pixels of
// `box`, is about to draw; true if it walks the block, with the part of the
// box to walk in `part`. Only while a listener is installed.
bool walkBlock(const VLIST& list, const Box& box, Box& part);

// A pixel test at (x, y) of the block under way, not yet decided.
PixelEvent pixelTest(int type, int x, int y);

// The listener's frame and block counters move here alone. A block is drawn
// (myEnd); the frame ends (FrameSwap), which returns whether the swap
// reaches the screen. Only while a listener is installed.
void blockDrawn();
bool frameEnds();

// Installs a listener for its lifetime: the frames and blocks it sees are
// counted from the first.
class Listening {
public:
    explicit Listening(FrameListener& listener);
    ~Listening();
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

private:
    FrameListener* before;
};

#endif
