// The step cursor. A step is drawn by redrawing the frame with a listener
// that lets the blocks before the cursor draw as ever, walks the current
// block pixel test by pixel test and stops after the cursor's test, and
// draws nothing after it; the frame's own screen calls show the result.
#include "stepping.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "history_text.h"
#include "messages.h"
#include "recorder.h"
#include "scenario.h"
#include "screen.h"
#include "shell.h"

StepCursor Step;

namespace {

const float Highlight[3] = {1, 0, 1};   // the ring around the current pixel
const int Ring = 3;                      // its width in screen pixels

class StepListener : public FrameListener {
public:
    // Without `shown`, the redraw finds what the cursor shows; with it, the
    // step is drawn on the screen, its current pixel (found before) ringed.
    explicit StepListener(const StepView* shown = nullptr) : shown(shown)
    {
        frames = frameCount(CurrScenario);
        view.frame = std::min(Step.frame ? Step.frame : frames, frames);
        cursorBlock = Step.on ? Step.block : INT_MAX;
        cursorTest = Step.on ? Step.test : -1;
    }

    bool walks(const BlockStart& b) override { return !(b.frame == view.frame && b.block < cursorBlock); }
    Box walkedPart(const BlockStart& b) override
    {
        return b.frame == view.frame && b.block == cursorBlock ? b.box : Box();
    }

    bool decided(const PixelEvent& e) override
    {
        view.tests++;
        if (view.tests == cursorTest) {
            view.atTest = true;
            view.event = e;
        }
        return cursorTest < 0 || view.tests <= cursorTest;
    }

    bool cleared() override
    {
        if (frame == view.frame) std::fill(ringed, ringed + 3, 1.0f);
        return showing();
    }

    bool pixelSet(int x, int y, const float* rgb) override
    {
        if (frame == view.frame && shown && shown->atTest && x == shown->event.x && y == shown->event.y)
            std::copy(rgb, rgb + 3, ringed);
        return showing() && !Step.depthView;
    }

    bool gridDrawn() override { return showing(); }

    bool swapped() override
    {
        if (frame == view.frame) view.depth = captureDepth();
        if (!showing()) return false;
        if (Step.depthView) {
            drawDepthPicture(view.depth);
            if (Grid) DrawPixelGrid();
        }
        if (shown->atTest) ring(shown->event.x, shown->event.y);
        return true;
    }

    StepView view;

private:
    // The frame stepped in is shown at its own swap; the last frame also at
    // the swap that ends the redisplay, over which the grid is drawn.
    bool showing() const
    {
        return shown && (frame == view.frame || (view.frame == frames && frame == frames + 1));
    }

    // A ring of the highlight colour around virtual pixel (x, y): a larger
    // square of it, then the pixel as it shows over it, then the grid.
    void ring(int x, int y)
    {
        float colour[3];
        std::copy(ringed, ringed + 3, colour);
        if (Step.depthView) depthColour(view.depth, view.depth.at(x, y), colour);
        ScreenPointSize((float)(PixelSize + 2 * Ring));
        setpixel(x, y, Highlight[0], Highlight[1], Highlight[2]);
        ScreenPointSize((float)PixelSize);
        setpixel(x, y, colour[0], colour[1], colour[2]);
        if (Grid) DrawPixelGrid();
    }

    const StepView* shown;
    int frames = 1;
    int cursorBlock, cursorTest;
    float ringed[3] = {1, 1, 1};   // the current pixel's colour on the screen
};

// The cursor as a count of the frame's pixel tests before it.
long position(const FrameRecord& r)
{
    long p = 0;
    for (const BlockRecord& b : r.blocks) {
        if (b.block < Step.block) p += b.tested;
        if (b.block == Step.block) return p + (Step.test < 0 ? b.tested : std::min<long>(Step.test, b.tested));
    }
    return p;
}

long totalTests(const FrameRecord& r)
{
    long total = 0;
    for (const BlockRecord& b : r.blocks) total += b.tested;
    return total;
}

// The cursor after `p` pixel tests of the frame: in the first block whose
// tests reach that far; at the end of a block when p is its last test.
void placeAt(const FrameRecord& r, long p)
{
    Step.on = true;
    long start = 0;
    for (const BlockRecord& b : r.blocks) {
        if (b.tested > 0 && p <= start + b.tested) {
            Step.block = b.block;
            Step.test = p == start + b.tested ? -1 : (int)(p - start);
            return;
        }
        start += b.tested;
    }
    Step.block = r.blocks.empty() ? 0 : r.blocks.back().block;
    Step.test = -1;
}

int lastBlock(const FrameRecord& r)
{
    return r.blocks.empty() ? 0 : r.blocks.back().block;
}

void nextBlock(const FrameRecord& r)
{
    if (!Step.on) {
        Step = {true, Step.frame, std::min(1, lastBlock(r)), -1, Step.depthView};
        return;
    }
    if (Step.test < 0) Step.block = std::min(Step.block + 1, lastBlock(r));
    Step.test = -1;
}

void previousBlock(const FrameRecord& r)
{
    int from = Step.on ? Step.block : lastBlock(r);
    Step.on = true;
    Step.block = std::max(from - 1, 0);
    Step.test = -1;
}

void moveTests(const FrameRecord& r, long by)
{
    long total = totalTests(r);
    long from = Step.on ? position(r) : (by > 0 ? 0 : total);
    placeAt(r, std::max(0L, std::min(from + by, total)));
}

const char* typeName(int type)
{
    return type == POINTS ? "points" : "triangle";
}

}  // namespace

bool stepping()
{
    return Step.on || Step.depthView;
}

StepView viewStep()
{
    StepListener finder;
    redrawWith(finder);
    return finder.view;
}

void drawStep()
{
    StepView view = viewStep();
    StepListener drawer(&view);
    redrawWith(drawer);
}

std::string stepText(const FrameRecord& r, const StepView& view)
{
    char line[200];
    int blocks = (int)r.blocks.size();
    if (!Step.on) {
        snprintf(line, sizeof line, "step: the whole frame, %d blocks\n", blocks);
        return line;
    }
    const BlockRecord* b = nullptr;
    for (const BlockRecord& candidate : r.blocks)
        if (candidate.block == Step.block) b = &candidate;
    if (!b) {
        snprintf(line, sizeof line, "step: before block 1 of %d\n", blocks);
        return line;
    }
    if (Step.test < 0) {
        snprintf(line, sizeof line, "step: after block %d of %d, %s: %ld tested, %ld inside, %ld drawn, %ld hidden\n",
                 b->block, blocks, typeName(b->type), b->tested, b->inside, b->drawn, b->hidden);
        return line;
    }
    snprintf(line, sizeof line, "step: block %d of %d, %s, test %d of %ld", b->block, blocks, typeName(b->type),
             Step.test, view.tests);
    if (!view.atTest) return std::string(line) + ", none yet\n";
    std::string text = line;
    snprintf(line, sizeof line, ": pixel (%d, %d)\n", view.event.x, view.event.y);
    return text + line + eventText(view.event);
}

void wholeFrame()
{
    Step.on = false;
    Step.block = 0;
    Step.test = -1;
}

void stepKey(char key)
{
    if (key == '0') wholeFrame();
    if (key == 'z') Step.depthView = !Step.depthView;
    FrameRecord record = recordFrame(Step.frame);
    switch (key) {
    case ']': nextBlock(record); break;
    case '[': previousBlock(record); break;
    case '=': moveTests(record, 1); break;
    case '-': moveTests(record, -1); break;
    default: break;
    }
    StepView view = viewStep();
    if (key == 'z') {
        message("%s", Step.depthView ? depthRangeText(view.depth).c_str() : "depth view off\n");
        return;
    }
    message("%s", stepText(record, view).c_str());
}
