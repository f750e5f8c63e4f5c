// The display shell: virtual resolution, SetPixel's bounds, the frame and
// the keyboard commands.
#include <algorithm>

#include "fixture.h"
#include "keys.h"
#include "mygl.h"
#include "scenario.h"
#include "shell.h"
#include "stepping.h"

using Shell = Program;

// Drives the display shell as a window would, through its reshape, display and keyboard callbacks,
// and checks what comes out. Results are read from the program's globals, from the text captured
// by printedBy, and from canvas, which records screen calls, events and finished frames. The key
// helper sends its string to keyCallback one character at a time, so a later key sees the state an
// earlier one left. Several tests clear canvas just before the step they measure, so that set-up
// is not counted.
static std::string press(const std::string& keys)
{
    return printedBy([&] {
        for (char k : keys) keyCallback((unsigned char)k, 0, 0);
    });
}

TEST_F(Shell, VirtualResolutionDropsTheRemainder)
{
    // The virtual size is the whole quotient: 610 / 20 gives 30 and 419 / 20 gives 20. A window
    // smaller than one virtual pixel, 19 by 5 at size 20, gives 0 by 0.
    struct Case {
        int width, height, size, virtWidth, virtHeight;
    } cases[] = {{600, 400, 20, 30, 20}, {610, 419, 20, 30, 20}, {600, 400, 1, 600, 400},
                 {19, 5, 20, 0, 0}, {4000, 3000, 3, 1333, 1000}};
    for (const Case& c : cases) {
        // Has to be set before myReshape, which works out the virtual size from it.
        PixelSize = c.size;
        myReshape(c.width, c.height);
        EXPECT_EQ(VirtWidth, c.virtWidth);
        EXPECT_EQ(VirtHeight, c.virtHeight);
        EXPECT_EQ(RealWidth, c.width);
        EXPECT_EQ(RealHeight, c.height);
    }
}

TEST_F(Shell, SetPixelAcceptsBothEndsAndReportsBeyond)
{
    // Both limits are inclusive: column 30 and row 20 are still drawn, while 31, 21 and -1 print
    // the error and send nothing.
    struct Case {
        int x, y;
        bool drawn;
    } cases[] = {{0, 0, true},   {30, 20, true},  {31, 0, false}, {-1, 0, false},
                 {0, 21, false}, {0, -1, false}, {30, 0, true}};
    for (const Case& c : cases) {
        canvas::reset();
        std::string out = printedBy([&] { SetPixel(c.x, c.y, 1, 0, 0); });
        EXPECT_EQ(out, c.drawn ? "" : "ERROR:  attempting to set a pixel that is off-screen\n")
            << c.x << "," << c.y;
        EXPECT_EQ(canvas::calls.size(), c.drawn ? 1u : 0u);
    }
}

TEST_F(Shell, FrameClearsDrawsTheSceneThenTheGridThenSwaps)
{
    setScene('a');
    // A stale depth planted before the frame; finding 1.0e37 there afterwards shows that the frame
    // resets the depth buffer as well as the picture.
    Zbuf[3][3] = -5;
    displayCallback();
    std::vector<std::string> expected = {"clear", "pixel", "pixel", "pixel", "grid", "swap"};
    EXPECT_EQ(canvas::events, expected);
    EXPECT_EQ(Zbuf[3][3], 1.0e37f);

    // Without this the first frame's grid event would still be in the list searched below.
    canvas::reset();
    Grid = 0;
    displayCallback();
    EXPECT_EQ(canvas::events.back(), "swap");
    for (const std::string& e : canvas::events) EXPECT_NE(e, "grid");
}

// The pixels sent in swap `swap`'s frame (from 0), among the screen events.
static long pixelsBeforeSwap(const std::vector<std::string>& events, size_t swap)
{
    long pixels = 0;
    size_t swaps = 0;
    for (const std::string& e : events) {
        // The post-increment runs only on swap events and compares the index before counting. For
        // pixel, swap, pixel, pixel, swap and index 1, the first swap restarts the count and the
        // second returns 2.
        if (e == "swap" && swaps++ == swap) return pixels;
        if (e == "swap") pixels = 0;
        if (e == "pixel") pixels++;
    }
    // Fewer swaps than asked for; -1 cannot be mistaken for a frame without pixels.
    return -1;
}

// A front end that keeps one picture gets it as every frame would have drawn
// it, from the same pipeline work, while the other frames send nothing.
TEST_F(Shell, OnlyTheShownFrameOfAnAnimationReachesTheScreen)
{
    PixelSize = 4;
    myReshape(600, 400);
    setScene('f');
    canvas::reset();
    // DrawnPixels is a running total, so the work of one call is the difference around it.
    long long before = DrawnPixels;
    displayCallback();
    const long long everyFrameDrawn = DrawnPixels - before;
    // Copies, because canvas::reset in the loop below discards the recordings.
    const std::vector<Picture> everyFrame = canvas::frames;
    const std::vector<std::string> everyFrameEvents = canvas::events;
    ASSERT_EQ(everyFrame.size(), (size_t)AnimationFrames + 1);
    // Kept frames count from 1, so 17 is the picture of swap 16; 0 selects the last picture.
    for (int kept : {1, 17, 0}) {
        canvas::reset();
        showOneFrame(kept);
        before = DrawnPixels;
        displayCallback();
        EXPECT_EQ(DrawnPixels - before, everyFrameDrawn) << kept;
        ASSERT_EQ(canvas::frames.size(), everyFrame.size()) << kept;
        // The last picture is the last animation frame with the grid over it.
        size_t swap = kept ? (size_t)kept - 1 : everyFrame.size() - 1;
        // For 0 the last swap only adds the grid, so the pixels to compare with were sent before
        // the swap preceding it.
        size_t drawnFrom = kept ? swap : swap - 1;
        EXPECT_TRUE(canvas::frames[swap].pixels == everyFrame[swap].pixels) << kept;
        EXPECT_EQ((long)canvas::calls.size(), pixelsBeforeSwap(everyFrameEvents, drawnFrom)) << kept;
        // The display's own clear, then the kept frame's.
        EXPECT_EQ(std::count(canvas::events.begin(), canvas::events.end(), "clear"), 2) << kept;
    }
    // The choice of frame outlives displayCallback, so it is undone here for the tests that
    // follow.
    showEveryFrame();
}

TEST_F(Shell, StartUpSceneDrawsNothing)
{
    displayCallback();
    EXPECT_TRUE(canvas::calls.empty());
}

TEST_F(Shell, LetterKeysChooseTheScene)
{
    EXPECT_EQ(press("a"), "scenario 'a'\n");
    EXPECT_EQ(CurrScenario, 'a');
    EXPECT_EQ(press("h"), "scenario 'h'\n");
    EXPECT_EQ(CurrScenario, 'h');
    // Scene 'h' must survive the refused key, which also prints nothing.
    EXPECT_EQ(press("i"), "");   // the start-up scene cannot be chosen
    EXPECT_EQ(CurrScenario, 'h');
}

TEST_F(Shell, PixelSizeKeysStayWithinOneToForty)
{
    EXPECT_EQ(press("<"), "pixel size now 19\n");
    EXPECT_EQ(canvas::pointSize, 19);
    // The key itself recomputes the virtual size, 600 / 19 = 31, with no myReshape call from the
    // test.
    EXPECT_EQ(VirtWidth, 600 / 19);
    EXPECT_EQ(press(">>"), "pixel size now 20\npixel size now 21\n");

    PixelSize = 40;
    EXPECT_EQ(press(">"), "");
    EXPECT_EQ(PixelSize, 40);
    PixelSize = 1;
    // Leaves only the events of the refused key: it still asks for a redisplay, but does nothing
    // else on the screen.
    canvas::events.clear();
    EXPECT_EQ(press("<"), "");
    EXPECT_EQ(PixelSize, 1);
    EXPECT_EQ(canvas::events, std::vector<std::string>{"redisplay"});
}

TEST_F(Shell, SlashMakesRealPixelsAndHidesTheGrid)
{
    EXPECT_EQ(press("/"), "pixel size now 1\n");
    EXPECT_EQ(Grid, 0);
    EXPECT_EQ(PixelSize, 1);
    EXPECT_EQ(canvas::pointSize, 1);
    EXPECT_EQ(VirtWidth, 600);
    EXPECT_EQ(VirtHeight, 400);
}

TEST_F(Shell, DotTogglesTheGrid)
{
    press(".");
    EXPECT_EQ(Grid, 0);
    press(".");
    EXPECT_NE(Grid, 0);
}

TEST_F(Shell, TTogglesPerspectiveCorrectTexturing)
{
    EXPECT_EQ(press("t"), "perspective correct texture mapping ON\n");
    EXPECT_TRUE(PCTexMap);
    EXPECT_EQ(press("t"), "perspective correct texture mapping OFF\n");
    EXPECT_FALSE(PCTexMap);
}

TEST_F(Shell, UpperCaseHPrintsTheHelp)
{
    EXPECT_EQ(press("H"),
              "Keybindings:\n"
              "a-h  displays the given scenario\n"
              "H    help: lists keybindings\n"
              "q    quit\n"
              ".    toggles pixel grid on and off\n"
              "/    sets virtual pixel size to one, i.e., makes them real pixels\n"
              "<    decrease the virtual pixel size\n"
              ">    increase the virtual pixel size\n");
    // The scene is still the start-up one, so 'H' was not taken for the scene key 'h'.
    EXPECT_EQ(CurrScenario, 'i');
}

TEST_F(Shell, EveryKeyAsksForARedisplay)
{
    // Mixes scene keys, settings, help, unassigned characters and the refused 'i'. 'q' is left out
    // because it would end the process.
    for (char k : std::string("ab.t<>/Hx i")) {
        canvas::events.clear();
        press(std::string(1, k));
        ASSERT_FALSE(canvas::events.empty()) << k;
        EXPECT_EQ(canvas::events.back(), "redisplay") << k;
    }
}

// Started without arguments the window takes exactly its own keys: the
// workbench keys do nothing there, and work once the workbench is on.
TEST_F(Shell, WorkbenchKeysDoNothingOutsideTheWorkbench)
{
    // The same keys are tried with the workbench off and then on, so the switch is the only
    // difference.
    const std::string workbenchKeys = "][=-0z";
    setScene('c');
    for (char k : workbenchKeys) {
        EXPECT_FALSE(isCommandKey((unsigned char)k)) << k;
        EXPECT_EQ(press(std::string(1, k)), "") << k;
    }
    EXPECT_FALSE(Step.on || Step.depthView);
    setWorkbench(true);
    for (char k : workbenchKeys) EXPECT_TRUE(isCommandKey((unsigned char)k)) << k;
    press("z");
    EXPECT_TRUE(Step.depthView);
}

// What the snapshot program checks its keys with: the last scene key
// decides, other keys leave the scene.
TEST(KeyTable, SceneAfterTheKeysIsTheLastSceneKey)
{
    EXPECT_EQ(sceneAfter("", 'i'), 'i');
    // Of these keys only 'g' names a scene; in the next string 'c' overrides 'f', and 'H' does not
    // count as 'h'.
    EXPECT_EQ(sceneAfter("tg/<", 'i'), 'g');
    EXPECT_EQ(sceneAfter("fcH.]", 'i'), 'c');
    EXPECT_EQ(keyNames(false), "a-h H . / < > t");
}

TEST(ShellQuit, QEndsTheProcessWithStatusZero)
{
    // The exit happens in a child process, so the test runner itself survives it.
    EXPECT_EXIT(keyCallback('q', 0, 0), testing::ExitedWithCode(0), "");
}
