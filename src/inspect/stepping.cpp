// The step cursor. A step is drawn by redrawing the frame with a listener
// that lets the blocks before the cursor draw as ever, walks the current
// block pixel test by pixel test and stops after the cursor's test, and
// draws nothing after it; the frame's own screen calls show the result.
#include "stepping.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "history_text.h"
#include "keys.h"
#include "messages.h"
#include "recorder.h"
#include "scenario.h"
#include "screen.h"
#include "shell.h"
#include "text_format.h"

static StepCursor Cursor;
const StepCursor& Step = Cursor;

namespace {

const float Highlight[3] = {1, 0, 1};   // the ring around the current pixel
const int Ring = 3;                      // its width in screen pixels

class StepListener : public FrameListener {
public:
    // Without the screen the redraw finds what the cursor shows; with it,
    // the step is drawn, its current pixel ringed.
    explicit StepListener(bool toScreen) : toScreen(toScreen)
    {
        frames = frameCount(CurrScenario);
        view.frame = std::min(Cursor.frame ? Cursor.frame : frames, frames);
        cursorBlock = Cursor.on ? Cursor.block : INT_MAX;
        cursorTest = Cursor.on ? Cursor.test : -1;
    }

    bool drawsIn(int frame) override { return frame == view.frame; }

    void blockStarts(const BlockStart& b) override
    {
        view.blocks++;
        if (b.block == cursorBlock) view.type = b.list.mode;
    }

    // The blocks before the cursor draw as ever, and so does the current one
    // on the screen when it is drawn in full; the current one is walked
    // when its tests are counted or cut short.
    bool walks(const BlockStart& b) override
    {
        if (b.block > cursorBlock) return true;
        return b.block == cursorBlock && (!toScreen || cursorTest >= 0);
    }

    Box walkedPart(const BlockStart& b) override { return b.block == cursorBlock ? b.box : Box(); }

    bool decided(const PixelEvent& e) override
    {
        view.tests++;
        view.inside += e.verdict != Verdict::Outside;
        view.drawn += e.verdict == Verdict::Drawn;
        view.hidden += e.verdict == Verdict::Hidden;
        if (view.tests == cursorTest) current(e);
        return cursorTest < 0 || view.tests <= cursorTest;
    }

    bool cleared() override
    {
        if (frame == view.frame && toScreen) colours.assign((size_t)(VirtWidth + 1) * (VirtHeight + 1) * 3, 1.0f);
        return showing();
    }

    bool pixelSet(int x, int y, const float* rgb) override
    {
        if (frame == view.frame && !colours.empty()) std::copy(rgb, rgb + 3, colourAt(x, y));
        return showing() && !Cursor.depthView && !Cursor.differenceView;
    }

    bool gridDrawn() override { return showing(); }

    bool swapped() override
    {
        if (frame == view.frame) view.depth = captureDepth();
        if (!showing()) return false;
        if (Cursor.depthView) drawDepthPicture(view.depth);
        if (Cursor.differenceView) drawDifferencePicture(difference);
        if ((Cursor.depthView || Cursor.differenceView) && Grid) DrawPixelGrid();
        if (view.atTest) ring(view.event.x, view.event.y);
        return true;
    }

    StepView view;
    StageDifference difference;   // shown by the difference view

private:
    // The test the cursor stands on, and the colour its pixel shows then.
    void current(const PixelEvent& e)
    {
        view.atTest = true;
        view.event = e;
        const float* shown = e.verdict == Verdict::Drawn ? e.colour : colours.empty() ? ringed : colourAt(e.x, e.y);
        if (shown != ringed) std::copy(shown, shown + 3, ringed);
    }

    float* colourAt(int x, int y) { return &colours[((size_t)y * (VirtWidth + 1) + x) * 3]; }

    // The frame stepped in is shown at its own swap; the last frame also at
    // the swap that ends the redisplay, over which the grid is drawn.
    bool showing() const
    {
        return toScreen && (frame == view.frame || (view.frame == frames && frame == frames + 1));
    }

    // A ring of the highlight colour around virtual pixel (x, y): a larger
    // square of it, then the pixel as it shows over it, then the grid.
    void ring(int x, int y)
    {
        float colour[3];
        std::copy(ringed, ringed + 3, colour);
        if (Cursor.depthView) depthColour(view.depth, view.depth.at(x, y), colour);
        if (Cursor.differenceView) differenceColour(difference, x, y, colour);
        ScreenPointSize((float)(PixelSize + 2 * Ring));
        setpixel(x, y, Highlight[0], Highlight[1], Highlight[2]);
        ScreenPointSize((float)PixelSize);
        setpixel(x, y, colour[0], colour[1], colour[2]);
        if (Grid) DrawPixelGrid();
    }

    bool toScreen;
    int frames = 1;
    int cursorBlock, cursorTest;
    std::vector<float> colours;    // of the frame stepped in, as set so far
    float ringed[3] = {1, 1, 1};   // the current pixel's colour on the screen
};

// The cursor as a count of the frame's pixel tests before it.
long position(const FrameRecord& r)
{
    long p = 0;
    for (const BlockRecord& b : r.blocks) {
        if (b.block < Cursor.block) p += b.tested;
        if (b.block == Cursor.block) return p + (Cursor.test < 0 ? b.tested : std::min<long>(Cursor.test, b.tested));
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
    Cursor.on = true;
    long start = 0;
    for (const BlockRecord& b : r.blocks) {
        if (b.tested > 0 && p <= start + b.tested) {
            Cursor.block = b.block;
            Cursor.test = p == start + b.tested ? -1 : (int)(p - start);
            return;
        }
        start += b.tested;
    }
    Cursor.block = r.blocks.empty() ? 0 : r.blocks.back().block;
    Cursor.test = -1;
}

int lastBlock(const FrameRecord& r)
{
    return r.blocks.empty() ? 0 : r.blocks.back().block;
}

void nextBlock(const FrameRecord& r)
{
    if (!Cursor.on) {
        Cursor = {true, Cursor.frame, std::min(1, lastBlock(r)), -1, Cursor.depthView, Cursor.differenceView};
        return;
    }
    if (Cursor.test < 0) Cursor.block = std::min(Cursor.block + 1, lastBlock(r));
    Cursor.test = -1;
}

void previousBlock(const FrameRecord& r)
{
    int from = Cursor.on ? Cursor.block : lastBlock(r);
    Cursor.on = true;
    Cursor.block = std::max(from - 1, 0);
    Cursor.test = -1;
}

void moveTests(const FrameRecord& r, long by)
{
    long total = totalTests(r);
    long from = Cursor.on ? position(r) : (by > 0 ? 0 : total);
    placeAt(r, std::max(0L, std::min(from + by, total)));
}

const char* typeName(int type)
{
    return type == POINTS ? "points" : "triangle";
}

}  // namespace

bool stepping()
{
    return Cursor.on || Cursor.depthView || Cursor.differenceView;
}

const float* stepRingColour()
{
    return Highlight;
}

StepView viewStep()
{
    StepListener finder(false);
    redrawWith(finder);
    return finder.view;
}

void drawStep()
{
    StepListener drawer(true);
    if (Cursor.differenceView) drawer.difference = differenceFromPipeline();
    redrawWith(drawer);
}

std::string stepText(const StepView& v)
{
    if (!Cursor.on) return format("step: the whole frame, %d block%s\n", v.blocks, v.blocks == 1 ? "" : "s");
    if (Cursor.block < 1 || Cursor.block > v.blocks) return format("step: before block 1 of %d\n", v.blocks);
    if (Cursor.test < 0)
        return format("step: after block %d of %d, %s: %ld tested, %ld inside, %ld drawn, %ld hidden\n", Cursor.block,
                      v.blocks, typeName(v.type), v.tests, v.inside, v.drawn, v.hidden);
    std::string text =
        format("step: block %d of %d, %s, test %d of %ld", Cursor.block, v.blocks, typeName(v.type), Cursor.test, v.tests);
    if (!v.atTest) return text + ", none yet\n";
    return text + format(": pixel (%d, %d)\n", v.event.x, v.event.y) + eventText(v.event, (float)PixelSize);
}

// What the step keys print: where the cursor stands, or the depth view's
// range.
static void tellStep()
{
    message("%s", stepText(viewStep()).c_str());
}

static void tellDepthView()
{
    message("%s", Cursor.depthView ? depthRangeText(viewStep().depth).c_str() : "depth view off\n");
}

void wholeFrame()
{
    Cursor.on = false;
    Cursor.block = 0;
    Cursor.test = -1;
}

void resetStepCursor()
{
    Cursor = StepCursor();
}

void restoreStep(const StepCursor& saved)
{
    Cursor = saved;
}

namespace {

// Each move reads the frame's blocks afresh and tells where the cursor ends.
class StepCursorTools : public WorkbenchTools {
public:
    bool showsStep() const override { return stepping(); }
    void drawStep() override { ::drawStep(); }

    void stepBlocks(int by) override
    {
        FrameRecord record = recordFrame(Cursor.frame, false);
        if (by > 0) nextBlock(record);
        else previousBlock(record);
        tellStep();
    }

    void stepTests(int by) override
    {
        moveTests(recordFrame(Cursor.frame, false), by);
        tellStep();
    }

    void stepToWholeFrame() override
    {
        ::wholeFrame();
        tellStep();
    }

    // One view at a time: the depth view and the difference view each end
    // the other.
    void toggleDepthView() override
    {
        Cursor.depthView = !Cursor.depthView;
        Cursor.differenceView = Cursor.differenceView && !Cursor.depthView;
        tellDepthView();
    }

    void toggleDifferenceView() override
    {
        Cursor.differenceView = !Cursor.differenceView;
        Cursor.depthView = Cursor.depthView && !Cursor.differenceView;
        message("%s", Cursor.differenceView ? differenceText(differenceFromPipeline()).c_str() : "difference view off\n");
    }

    void wholeFrame() override { ::wholeFrame(); }
};

}  // namespace

WorkbenchTools& stepCursorTools()
{
    static StepCursorTools tools;
    return tools;
}

void turnWorkbenchOn()
{
    setWorkbench(true);
    setWorkbenchTools(&stepCursorTools());
}

void stepInFrame(int frame)
{
    Cursor.frame = frame;
}

void depthViewOn()
{
    Cursor.depthView = true;
    Cursor.differenceView = false;
}

void differenceViewOn()
{
    Cursor.differenceView = true;
    Cursor.depthView = false;
}

bool placeStep(int block, int test, std::string& problem)
{
    FrameRecord record = recordFrame(Cursor.frame, false);
    int blocks = (int)record.blocks.size();
    if (block < 1 || block > blocks) {
        problem = "the frame has " + (blocks ? "blocks 1 ... " + std::to_string(blocks) : std::string("no blocks"));
        return false;
    }
    long tests = record.blocks[block - 1].tested;
    if (test > tests) {
        problem = "block " + std::to_string(block) + " has " + std::to_string(tests) + " pixel tests";
        return false;
    }
    Cursor.on = true;
    Cursor.block = block;
    Cursor.test = test;
    return true;
}

void stepTo(int block, int test)
{
    FrameRecord record = recordFrame(Cursor.frame, false);
    Cursor.on = true;
    Cursor.block = std::max(0, std::min(block, lastBlock(record)));
    Cursor.test = test;
    for (const BlockRecord& b : record.blocks)
        if (b.block == Cursor.block && test >= b.tested) Cursor.test = -1;
    tellStep();
}
