// The frame recorder, the step cursor and the depth view, checked against
// the plain frame, against each other and against the pixel history.
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "depth_view.h"
#include "fixture.h"
#include "history.h"
#include "keys.h"
#include "recorder.h"
#include "scenario.h"
#include "scene_cases.h"
#include "shell.h"
#include "stepping.h"

namespace fs = std::filesystem;

namespace {

// Start-up and the keys, each followed by its frame.
void play(const SceneCase& c)
{
    printedBy([&] {
        resetProgram(c.width, c.height);
        setWorkbench(true);
        displayCallback();
        for (char key : c.keys) {
            keyCallback((unsigned char)key, 0, 0);
            displayCallback();
        }
    });
}

// Runs `body` in a folder without the textures if the case says so.
template <typename Body>
void inFolderOf(const SceneCase& c, Body body)
{
    fs::path home = fs::current_path();
    fs::path empty = fs::path(testing::TempDir()) / "stepping-no-textures";
    fs::create_directories(empty);
    if (!c.textures) fs::current_path(empty);
    body();
    fs::current_path(home);
}

// The picture the screen shows with the cursor at block `block`, test `test`.
Picture stepPicture(int block, int test)
{
    stepTo(block, test);
    displayCallback();
    return canvas::shown;
}

Rgb bytesOf(const float* c)
{
    return {canvas::toByte(c[0]), canvas::toByte(c[1]), canvas::toByte(c[2])};
}

// The pixel tests of `block` gathered one step at a time: the test the
// cursor stands on after each.
std::vector<PixelEvent> testsOfBlockBySteps(const BlockRecord& b)
{
    std::vector<PixelEvent> tests;
    std::string problem;
    for (long k = 1; k <= b.tested; k++) {
        EXPECT_TRUE(placeStep(b.block, (int)k, problem)) << problem;
        StepView view = viewStep();
        EXPECT_TRUE(view.atTest);
        EXPECT_EQ(view.tests, b.tested);
        tests.push_back(view.event);
    }
    return tests;
}

const char* const StillAndAnimated[] = {"scene_b", "scene_d", "scene_f", "scene_g_perspective"};

std::vector<SceneCase> casesNamed(const char* const* names, size_t count)
{
    std::vector<SceneCase> found;
    for (const SceneCase& c : loadSceneCases(std::string(GOLDEN_DIR) + "/cases.tsv"))
        for (size_t i = 0; i < count; i++)
            if (c.name == names[i]) found.push_back(c);
    return found;
}

}  // namespace

// The end of the last block is the whole frame, for every row of the table.
TEST(Stepping, TheLastStepOfAFrameIsTheWholeFrame)
{
    for (const SceneCase& c : loadSceneCases(std::string(GOLDEN_DIR) + "/cases.tsv")) {
        SCOPED_TRACE(c.name);
        inFolderOf(c, [&] {
            play(c);
            Picture whole = canvas::shown;
            FrameRecord record = recordFrame(0);
            int last = record.blocks.empty() ? 0 : record.blocks.back().block;
            EXPECT_TRUE(stepPicture(last, -1).pixels == whole.pixels);
        });
    }
}

// Block k's picture is block k-1's with exactly the pixels block k drew
// set to their colours, gathered over its steps; the counts add up.
TEST(Stepping, EachBlockAddsExactlyThePixelsItsStepsDraw)
{
    for (const SceneCase& c : casesNamed(StillAndAnimated, std::size(StillAndAnimated))) {
        SCOPED_TRACE(c.name);
        play(c);
        FrameRecord record = recordFrame(0);
        ASSERT_FALSE(record.blocks.empty());
        Picture before = stepPicture(0, -1);
        for (const BlockRecord& b : record.blocks) {
            SCOPED_TRACE(b.block);
            if (b.type == TRIANGLES) {
                EXPECT_EQ(b.tested, b.box.pixels());
            }
            EXPECT_EQ(b.inside + (b.tested - b.inside), b.tested);
            EXPECT_EQ(b.drawn + b.hidden, b.inside);
            std::vector<PixelEvent> tests = testsOfBlockBySteps(b);
            Picture expected = before;
            long drawn = 0, inside = 0;
            for (const PixelEvent& e : tests) {
                inside += e.verdict != Verdict::Outside;
                if (e.verdict != Verdict::Drawn) continue;
                drawn++;
                expected.pixels[(size_t)e.y * expected.width + e.x] = bytesOf(e.colour);
            }
            EXPECT_EQ(drawn, b.drawn);
            EXPECT_EQ(inside, b.inside);
            Picture after = stepPicture(b.block, -1);
            EXPECT_TRUE(after.pixels == expected.pixels);
            before = after;
        }
    }
}

// Every test of every block, each pixel's taken in turn, is that pixel's
// history, number for number.
TEST(Stepping, APixelsTestsOverAllStepsAreItsHistory)
{
    for (const SceneCase& c : casesNamed(StillAndAnimated, 3)) {
        SCOPED_TRACE(c.name);
        play(c);
        std::map<std::pair<int, int>, std::vector<PixelEvent>> byPixel;
        for (const BlockRecord& b : recordFrame(0).blocks)
            for (const PixelEvent& e : testsOfBlockBySteps(b)) byPixel[{e.x, e.y}].push_back(e);
        wholeFrame();
        for (int y = 0; y <= VirtHeight; y += 3)
            for (int x = 0; x <= VirtWidth; x += 2) {
                PixelHistory h = historyOf(x, y, 0);
                const std::vector<PixelEvent>& stepped = byPixel[{x, y}];
                ASSERT_EQ(stepped.size(), h.events.size()) << x << "," << y;
                for (size_t i = 0; i < stepped.size(); i++) {
                    const PixelEvent &s = stepped[i], &e = h.events[i];
                    EXPECT_EQ(s.block, e.block);
                    EXPECT_EQ(s.verdict, e.verdict);
                    EXPECT_EQ(s.depth, e.depth);
                    EXPECT_EQ(s.bufferDepth, e.bufferDepth);
                    for (int k = 0; k < 3; k++) {
                        EXPECT_EQ(s.weights[k], e.weights[k]);
                        EXPECT_EQ(s.colour[k], e.colour[k]);
                    }
                }
            }
    }
}

// The depth view of the whole frame holds, at every pixel, the depth the
// history says is left there.
TEST(DepthView, AgreesWithTheHistoryAtEveryPixel)
{
    const char* const names[] = {"scene_d", "scene_f"};
    for (const SceneCase& c : casesNamed(names, 2)) {
        SCOPED_TRACE(c.name);
        play(c);
        depthViewOn();
        DepthPicture depth = viewStep().depth;
        ASSERT_EQ(depth.width, VirtWidth + 1);
        ASSERT_TRUE(depth.any);
        for (int y = 0; y <= VirtHeight; y++)
            for (int x = 0; x <= VirtWidth; x++) {
                PixelHistory h = historyOf(x, y, 0);
                EXPECT_EQ(depth.at(x, y), h.depthWritten() ? h.depth : ClearDepth) << x << "," << y;
            }
    }
}

// Nearer is darker across the range present; pixels never written have a
// colour no depth has.
TEST(DepthView, NearerIsDarkerAndTheUnwrittenArePale)
{
    DepthPicture p;
    p.any = true;
    p.nearest = -0.5f;
    p.farthest = 0.5f;
    float nearRgb[3], farRgb[3], midRgb[3], never[3];
    depthColour(p, -0.5f, nearRgb);
    depthColour(p, 0.5f, farRgb);
    depthColour(p, 0.0f, midRgb);
    depthColour(p, ClearDepth, never);
    EXPECT_LT(nearRgb[0], midRgb[0]);
    EXPECT_LT(midRgb[0], farRgb[0]);
    EXPECT_NE(never[0], never[2]) << "not a grey";
    EXPECT_NE(depthRangeText(p).find("nearer is darker, -0.5 (dark) ... 0.5 (light)"), std::string::npos);
}

class StepKeys : public Program {
protected:
    void SetUp() override
    {
        Program::SetUp();
        setWorkbench(true);
        setScene('d');   // two triangles: 54 and 176 tests
    }
    std::string press(const std::string& keys)
    {
        return printedBy([&] {
            for (char k : keys) keyCallback((unsigned char)k, 0, 0);
        });
    }
};

// The keys walk blocks and tests in drawing order and stop at both ends.
TEST_F(StepKeys, MoveThroughBlocksAndTestsAndBack)
{
    struct Case {
        const char* keys;
        bool on;
        int block, test;
    } cases[] = {
        {"]", true, 1, -1},  {"]]", true, 2, -1},    {"]]]", true, 2, -1}, {"[", true, 1, -1},
        {"[[[", true, 0, -1}, {"=", true, 1, 1},      {"]=", true, 2, 1},   {"]=-", true, 1, -1},
        {"-", true, 2, 175},  {"]]=", true, 2, -1},   {"=-", true, 1, 0},   {"]=0", false, 0, -1},
        {"]=]", true, 2, -1},
    };
    for (const Case& c : cases) {
        resetStepCursor();
        press(c.keys);
        EXPECT_EQ(Step.on, c.on) << c.keys;
        EXPECT_EQ(Step.block, c.block) << c.keys;
        EXPECT_EQ(Step.test, c.test) << c.keys;
    }
}

// Each step says where the cursor is; a test is printed as the history
// prints it.
TEST_F(StepKeys, TellWhereTheCursorStands)
{
    EXPECT_EQ(press("]"), "step: after block 1 of 2, triangle: 54 tested, 24 inside, 24 drawn, 0 hidden\n");
    std::string test = press("=");
    EXPECT_EQ(test.substr(0, test.find('\n') + 1), "step: block 2 of 2, triangle, test 1 of 176: pixel (0, 0)\n");
    EXPECT_NE(test.find("block 2, triangle: outside"), std::string::npos) << test;
    EXPECT_EQ(press("0"), "step: the whole frame, 2 blocks\n");
    EXPECT_EQ(press("z"), "depth view: every depth written is 0 (grey); pale blue: never written\n");
}

// The recorder keeps what a block was drawn with: its matrices, texture
// and corners before and after the division; the plain frame draws as many
// pixels as the recorded blocks did.
TEST(Recorder, KeepsEachBlocksSetUpAndCounts)
{
    resetProgram();
    setScene('g');
    PCTexMap = true;
    printedBy([] { displayCallback(); });
    long pixelsSet = 0;
    size_t swaps = 0;
    for (const std::string& event : canvas::events) {
        if (event == "swap") swaps++;
        if (event == "pixel" && swaps == (size_t)AnimationFrames - 1) pixelsSet++;
    }
    FrameRecord r = recordFrame(0);
    EXPECT_EQ(r.frame, AnimationFrames);
    ASSERT_EQ(r.blocks.size(), 2u);
    long drawn = 0;
    for (const BlockRecord& b : r.blocks) {
        EXPECT_EQ(b.type, TRIANGLES);
        EXPECT_EQ(b.texture, "clocktower.ppm");
        EXPECT_TRUE(b.perspective);
        ASSERT_EQ(b.corners.size(), 3u);
        for (const RecordedCorner& c : b.corners) {
            EXPECT_FLOAT_EQ(c.depth, c.clip[2] / c.clip[3]);
            EXPECT_FLOAT_EQ(c.pixel[0], (c.clip[0] / c.clip[3] + 1) * 0.5f * VirtWidth);
        }
        EXPECT_NE(b.projection[3][2], 0) << "the frustum's";
        drawn += b.drawn;
    }
    EXPECT_EQ(drawn, pixelsSet);
    EXPECT_EQ(r.blocks[1].block, 2);
}
