// Fuzz target for the pipeline: each input is decoded into the calls a scene
// makes (window and pixel size, matrix operations with any numbers, blocks
// of points or triangles with colours, texture coordinates and vertices,
// often more of them than a block holds, a texture or none, affine or
// perspective-correct), starting from the program's start-up window.
//
// Checks: setpixel gets only pixels of the grid and a textured triangle's
// colours are texels' (checked_screen.cpp); once a pixel is inspected, every
// block is drawn again under the history's probe, and its history there
// names as drawn exactly the colours the drawing path gave setpixel there,
// in order, bit for bit, and leaves the depth it left; and again under the
// frame recorder, whose drawn count is the drawing path's pixels set, whose
// counts add up and which leaves the depths the drawing path left; a triangle block prints nothing,
// that is, none of its pixels is reported off-screen, because the
// rasteriser keeps to the grid (points may fall outside and be reported).
// The sanitizers catch any access outside the depth buffer, the vertex list
// or the texture.
//
// Decoding: an opcode byte, taken modulo the number of operations (in the
// order of the Operations table), then its operands; past the end of the
// input every byte reads as zero. A number is a kind byte and then, by kind
// modulo 4: 0 or 1, a signed byte divided by 16 (-8 ... 7.9375, where
// scenes live); 2, a byte choosing one of the Extreme values; 3, four bytes
// of any float, most significant first.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "checked_screen.h"
#include "fuzz_support.h"
#include "history.h"
#include "libImage.h"
#include "listener.h"
#include "messages.h"
#include "recorder.h"
#include "mygl.h"
#include "shell.h"

namespace {

const float Extreme[] = {
    0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 1e-3f, 999.5f, 1000.0f, 1e6f, -1e6f,
    2147483648.0f, -2147483904.0f, 1e30f, -1e30f, FLT_MAX, -FLT_MAX,
    FLT_MIN, 1e-45f, INFINITY, -INFINITY, NAN,
};
const int ExtremeCount = sizeof Extreme / sizeof Extreme[0];

const int MaxWindowSide = 4000;   // beyond the depth buffer even at pixel size 4
const int MaxPixelSize = 40;

// Pixels tested plus depth cells cleared that one input may cost, so that it
// runs in well under a second: one triangle on the largest grid, and small
// ones besides.
const long WorkBudget = 3L * MAXPIX * MAXPIX / 2;

// The input, read front to back, and the work spent on it so far.
class Input {
public:
    Input(const uint8_t* data, size_t size) : at_(data), end_(data + size) {}

    bool more() const { return at_ < end_ && !stopped_; }
    uint8_t byte() { return at_ < end_ ? *at_++ : 0; }
    uint32_t word();
    float number();

    // Takes `cost` from the budget; once it is used up, the input ends.
    bool spend(long cost);

private:
    const uint8_t* at_;
    const uint8_t* end_;
    long spent_ = 0;
    bool stopped_ = false;
};

uint32_t Input::word()
{
    uint32_t w = 0;
    for (int i = 0; i < 4; i++) w = (w << 8) | byte();
    return w;
}

float Input::number()
{
    switch (byte() % 4) {
    case 2: return Extreme[byte() % ExtremeCount];
    case 3: {
        uint32_t bits = word();
        float f;
        memcpy(&f, &bits, sizeof f);
        return f;
    }
    default: return (int8_t)byte() / 16.0f;
    }
}

bool Input::spend(long cost)
{
    spent_ += cost;
    stopped_ = spent_ > WorkBudget;
    return !stopped_;
}

// The textures a scene can have bound: 3 x 2 texels, and a record whose
// file could not be read, so it has no pixel data.
unsigned char TexelBytes[3 * 2 * 3] = {
    255, 0, 0,   0, 255, 0,   0, 0, 255,
    255, 255, 0, 0, 255, 255, 255, 255, 255,
};
IMAGE Texture = {3, 2, TexelBytes, "texture", 0, 0, nullptr};
IMAGE Unread = {0, 0, nullptr, "unread", 0, 0, nullptr};

// Depth cells the rasteriser may visit on the current grid.
long gridCells()
{
    long columns = std::min(VirtWidth, MAXPIX - 1) + 1;
    long rows = std::min(VirtHeight, MAXPIX - 1) + 1;
    return columns * rows;
}

// The depth buffer as initZbuffer leaves it. Copying it back is much quicker
// than initZbuffer's loop, which the fuzzer traces compare by compare.
float FarDepth[MAXPIX][MAXPIX];

void reshape(Input& in)
{
    PixelSize = 1 + in.byte() % MaxPixelSize;
    int w = (int)(in.word() % (MaxWindowSide + 1));
    int h = (int)(in.word() % (MaxWindowSide + 1));
    myReshape(w, h);
}

void newFrame(Input& in)
{
    if (in.spend(MAXPIX * MAXPIX)) initZbuffer();
}

void loadIdentity(Input&)
{
    myLoadIdentity();
}

void translate(Input& in)
{
    float x = in.number(), y = in.number(), z = in.number();
    myTranslate(x, y, z);
}

void rotate(Input& in)
{
    float angle = in.number(), x = in.number(), y = in.number(), z = in.number();
    myRotate(angle, x, y, z);
}

void scale(Input& in)
{
    float x = in.number(), y = in.number(), z = in.number();
    myScale(x, y, z);
}

void multMatrix(Input& in)
{
    Matrix m;
    for (auto& row : m)
        for (float& entry : row) entry = in.number();
    myMultMatrix(m);
}

void lookAt(Input& in)
{
    float v[9];
    for (float& f : v) f = in.number();
    myLookAt(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
}

void frustum(Input& in)
{
    float v[6];
    for (float& f : v) f = in.number();
    myFrustum(v[0], v[1], v[2], v[3], v[4], v[5]);
}

// Mostly the two known primitive types, sometimes any int.
void begin(Input& in)
{
    switch (in.byte() % 4) {
    case 0: myBegin(POINTS); break;
    case 3: myBegin((int)in.word()); break;
    default: myBegin(TRIANGLES); break;
    }
}

void color(Input& in)
{
    float r = in.number(), g = in.number(), b = in.number();
    myColor(r, g, b);
}

void texCoord(Input& in)
{
    float s = in.number(), t = in.number();
    myTexCoord(s, t);
}

void vertex(Input& in)
{
    float x = in.number(), y = in.number(), z = in.number();
    myVertex(x, y, z);
}

// Up to 255 vertices at once, so that blocks overflow.
void vertexBurst(Input& in)
{
    for (int n = in.byte(); n > 0; n--) vertex(in);
}

// The pixel being inspected, if any.
bool inspecting = false;
int inspectedX = 0, inspectedY = 0;

void inspect(Input& in)
{
    inspecting = true;
    inspectedX = (int)(in.word() % (VirtWidth + 1u));
    inspectedY = (int)(in.word() % (VirtHeight + 1u));
}

bool sameBits(const float* a, const float* b, int count = 3)
{
    return memcmp(a, b, count * sizeof(float)) == 0;
}

float depthBefore = 0;   // at the inspected pixel, before the block drew
const long MaxRecordedCells = 4000;   // walked pixel by pixel: about 80 x 50

void checkHistory(const PixelHistory& history)
{
    const checkedScreen::Watched& w = checkedScreen::watched;
    int drawn = 0;
    const float* last = nullptr;
    for (const PixelEvent& e : history.events) {
        if (e.verdict != Verdict::Drawn) continue;
        drawn++;
        last = e.colour;
    }
    fuzzCheck(drawn == w.sets, "the history's drawn events are the pixels set there");
    if (last) fuzzCheck(sameBits(last, w.last), "the last drawn event's colour is the one set");
}

// The inspected pixel's depth cell, if the depth buffer has one.
float* depthCell()
{
    return inspectedX < MAXPIX && inspectedY < MAXPIX ? &Zbuf[inspectedX][inspectedY] : nullptr;
}

// The block drawn again under the probe, from the depth the drawing path
// found at the pixel: the probe walks that one pixel and must decide there
// as the drawing path did, and leave the same depth.
void probeAgain()
{
    float* cell = depthCell();
    float drawnDepth = cell ? *cell : 0;
    if (cell) *cell = depthBefore;
    PixelProbe probe(inspectedX, inspectedY, "i", 1, 1);
    {
        QuietMessages quiet;
        Listening listening(probe);
        myEnd();
    }
    checkHistory(probe.history());
    if (cell) fuzzCheck(sameBits(cell, &drawnDepth, 1), "the probe leaves the depth the drawing path left");
}

// The depth cells of the grid, column by column, as far as the buffer goes.
std::vector<float> gridDepths()
{
    std::vector<float> depths;
    int columns = std::min(VirtWidth, MAXPIX - 1) + 1, rows = std::min(VirtHeight, MAXPIX - 1) + 1;
    for (int x = 0; x < columns; x++) depths.insert(depths.end(), Zbuf[x], Zbuf[x] + rows);
    return depths;
}

void setGridDepths(const std::vector<float>& depths)
{
    int columns = std::min(VirtWidth, MAXPIX - 1) + 1, rows = std::min(VirtHeight, MAXPIX - 1) + 1;
    for (int x = 0; x < columns; x++) std::copy(&depths[(size_t)x * rows], &depths[(size_t)(x + 1) * rows], Zbuf[x]);
}

// The block drawn again under the frame recorder, from the depths the
// drawing path found: it must count as drawn exactly the pixels that path
// set, its counts must add up, and it must leave the same depths.
void recordAgain(const std::vector<float>& depthsBefore, long setsByDrawing)
{
    std::vector<float> depthsAfter = gridDepths();
    setGridDepths(depthsBefore);
    FrameRecorder recorder(1, true);
    {
        QuietMessages quiet;
        Listening listening(recorder);
        myEnd();
    }
    fuzzCheck(recorder.record().blocks.size() == 1, "the recorder hears of the block");
    const BlockRecord& b = recorder.record().blocks[0];
    fuzzCheck(b.drawn == setsByDrawing, "the recorder's drawn pixels are the pixels the drawing path set");
    fuzzCheck(b.inside == b.drawn + b.hidden && b.inside <= b.tested, "the recorder's counts add up");
    if (b.type == TRIANGLES) fuzzCheck(b.tested == b.box.pixels(), "a triangle tests its box");
    std::vector<float> recorded = gridDepths();
    fuzzCheck(sameBits(recorded.data(), depthsAfter.data(), (int)recorded.size()),
              "the recorder leaves the depths the drawing path left");
}

void end(Input& in)
{
    bool triangle = Vlist.mode == TRIANGLES && Vlist.n > 2;
    if (!in.spend(triangle ? gridCells() : Vlist.n)) return;
    checkedScreen::expectTexels = triangle && CurrTex;
    // The recorder's check copies the grid's depths twice: on grids of the
    // usual sizes only, so that the fuzzer keeps its pace.
    bool recording = inspecting && gridCells() <= MaxRecordedCells;
    std::vector<float> depthsBefore;
    if (inspecting) {
        checkedScreen::watch(inspectedX, inspectedY);
        if (float* cell = depthCell()) depthBefore = *cell;
    }
    if (recording) depthsBefore = gridDepths();
    long setsBefore = checkedScreen::sets;
    long before = printedBytes();
    myEnd();
    checkedScreen::expectTexels = false;
    if (triangle) fuzzCheck(printedBytes() == before, "a triangle block reports no pixel off-screen");
    if (inspecting) probeAgain();
    if (recording) recordAgain(depthsBefore, checkedScreen::sets - setsBefore);
}

void bindTexture(Input& in)
{
    IMAGE* const choices[] = {nullptr, &Texture, &Texture, &Unread};
    int pick = in.byte() % 4;
    Texture.clamp = (pick == 2);
    CurrTex = choices[pick];
}

void perspective(Input& in)
{
    PCTexMap = in.byte() % 2;
}

using Operation = void (*)(Input&);
const Operation Operations[] = {
    reshape, newFrame, loadIdentity, translate, rotate, scale, multMatrix, lookAt, frustum,
    begin, color, texCoord, vertex, vertexBurst, end, bindTexture, perspective, inspect,
};
const int OperationCount = sizeof Operations / sizeof Operations[0];

// The state the program starts in, with identity matrices as every scene
// sets them first.
void startUp()
{
    memcpy(Zbuf, FarDepth, sizeof Zbuf);
    PixelSize = 20;
    myReshape(600, 400);
    Vlist = VLIST();
    myColor(0, 0, 0);
    myTexCoord(0, 0);
    myLoadIdentity();
    CurrTex = nullptr;
    PCTexMap = false;
    inspecting = false;
    checkedScreen::watch(-1, -1);
    clearPrinted();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    stdoutToScratchFile();
    initZbuffer();
    memcpy(FarDepth, Zbuf, sizeof FarDepth);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    startUp();
    Input in(data, size);
    while (in.more()) Operations[in.byte() % OperationCount](in);
    return 0;
}
