// Pixel history: what the probe records at one pixel of a scene, checked
// against the frame the scene draws on the canvas.
#include <cmath>
#include <string>
#include <vector>

#include "fixture.h"
#include "history.h"
#include "history_text.h"
#include "libImage.h"
#include "mygl.h"
#include "scenario.h"
#include "shell.h"
#include "text_format.h"

namespace {

// The colours setpixel got at (x, y) in frame `frame` (from 1) of the
// canvas's record.
std::vector<PixelCall> callsAt(int x, int y, int frame)
{
    std::vector<PixelCall> found;
    size_t call = 0;
    int swaps = 0;
    for (const std::string& event : canvas::events) {
        if (event == "swap") swaps++;
        if (event != "pixel") continue;
        const PixelCall& c = canvas::calls[call++];
        if (swaps + 1 == frame && c.x == x && c.y == y) found.push_back(c);
    }
    return found;
}

Rgb bytesOf(const float* c)
{
    return {canvas::toByte(c[0]), canvas::toByte(c[1]), canvas::toByte(c[2])};
}

// The history agrees with the picture: the drawn events are the colours
// set there, in order, the last of them is what the frame shows, and the
// last drawn triangle's depth is the one left in the buffer.
void expectAgreesWithPicture(const PixelHistory& h)
{
    std::vector<PixelCall> calls = callsAt(h.x, h.y, h.frame);
    std::vector<const PixelEvent*> drawn;
    const PixelEvent* lastTriangle = nullptr;
    for (const PixelEvent& e : h.events) {
        if (e.verdict != Verdict::Drawn) continue;
        drawn.push_back(&e);
        if (e.type == TRIANGLES) lastTriangle = &e;
    }
    ASSERT_EQ(drawn.size(), calls.size());
    for (size_t i = 0; i < calls.size(); i++) {
        EXPECT_EQ(drawn[i]->colour[0], calls[i].r) << "drawn event " << i;
        EXPECT_EQ(drawn[i]->colour[1], calls[i].g) << "drawn event " << i;
        EXPECT_EQ(drawn[i]->colour[2], calls[i].b) << "drawn event " << i;
    }
    const Picture& frame = canvas::frames.at(h.frame - 1);
    EXPECT_EQ(bytesOf(h.shown), frame.at(h.x, h.y));
    if (drawn.empty()) {
        EXPECT_EQ(frame.at(h.x, h.y), White);
    } else {
        for (int c = 0; c < 3; c++) EXPECT_EQ(h.shown[c], drawn.back()->colour[c]);
    }
    if (lastTriangle) {
        EXPECT_TRUE(h.depthWritten());
        EXPECT_EQ(h.depth, lastTriangle->depth);
    } else {
        EXPECT_FALSE(h.depthWritten());
    }
}

// A triangle event's verdict follows from its own numbers.
void expectVerdictFromNumbers(const PixelEvent& e)
{
    if (e.type != TRIANGLES) return;
    bool inside = e.weights[0] >= 0 && e.weights[1] >= 0 && e.weights[2] >= 0;
    Verdict expected = !inside ? Verdict::Outside : e.depth < e.bufferDepth ? Verdict::Drawn : Verdict::Hidden;
    EXPECT_EQ(e.verdict, expected) << "block " << e.block;
}

struct Case {
    const char* what;
    char scene;
    bool perspective;
    int x, y;
    std::vector<std::pair<int, Verdict>> events;   // type and verdict, in order
    Rgb shown;
};

using History = Program;

const Rgb AnyColour = {1, 2, 3};   // a texel's: checked against the texture below
const Verdict Drawn = Verdict::Drawn, Hidden = Verdict::Hidden, Outside = Verdict::Outside;

TEST_F(History, EveryDecisionAtThePixelAgreesWithThePicture)
{
    const Case cases[] = {
        {"a point over the red triangle", 'b', false, 15, 10, {{TRIANGLES, Drawn}, {POINTS, Drawn}}, {0, 0, 255}},
        {"the blue triangle past the left edge", 'b', false, 0, 10, {{TRIANGLES, Drawn}}, {0, 0, 255}},
        {"the corner shared at equal depth", 'd', false, 15, 10, {{TRIANGLES, Drawn}, {TRIANGLES, Hidden}}, {0, 0, 255}},
        {"inside the box, outside the triangle", 'd', false, 5, 5, {{TRIANGLES, Outside}}, White},
        {"the square hides the triangle", 'f', false, 14, 10,
         {{TRIANGLES, Drawn}, {TRIANGLES, Outside}, {TRIANGLES, Drawn}}, {255, 0, 0}},
        {"the triangle in front of the square", 'f', false, 15, 10,
         {{TRIANGLES, Drawn}, {TRIANGLES, Hidden}, {TRIANGLES, Outside}}, {0, 255, 0}},
        {"textured, affine", 'g', false, 20, 12, {{TRIANGLES, Drawn}, {TRIANGLES, Outside}}, AnyColour},
        {"textured, perspective-correct", 'g', true, 20, 12, {{TRIANGLES, Drawn}, {TRIANGLES, Outside}}, AnyColour},
        {"no primitive reaches it", 'b', false, 3, 3, {}, White},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetProgram();
        setScene(c.scene);
        PCTexMap = c.perspective;
        printedBy([] { displayCallback(); });
        size_t callsBefore = canvas::calls.size(), eventsBefore = canvas::events.size();
        PixelHistory h;
        std::string printed = printedBy([&] { h = historyOf(c.x, c.y, 0); });

        EXPECT_EQ(printed, "") << "the redraw repeats no message";
        EXPECT_EQ(canvas::calls.size(), callsBefore) << "the redraw leaves the screen alone";
        EXPECT_EQ(canvas::events.size(), eventsBefore);
        EXPECT_EQ(h.frame, isAnimation(c.scene) ? AnimationFrames : 1);
        ASSERT_EQ(h.events.size(), c.events.size());
        for (size_t i = 0; i < c.events.size(); i++) {
            EXPECT_EQ(h.events[i].type, c.events[i].first) << "event " << i;
            EXPECT_EQ(h.events[i].verdict, c.events[i].second) << "event " << i;
            EXPECT_EQ(h.events[i].frame, h.frame);
            expectVerdictFromNumbers(h.events[i]);
        }
        if (c.shown != AnyColour) {
            EXPECT_EQ(canvas::shown.at(c.x, c.y), c.shown);
        }
        expectAgreesWithPicture(h);
    }
}

// Blocks are numbered in drawing order from 1 in each frame; the events
// carry the numbers of the blocks that reached the pixel.
TEST_F(History, BlocksAreCountedInDrawingOrder)
{
    setScene('b');
    displayCallback();
    PixelHistory point = historyOf(15, 10, 0);
    ASSERT_EQ(point.events.size(), 2u);
    EXPECT_EQ(point.events[0].block, 1);
    EXPECT_EQ(point.events[1].block, 2);
    PixelHistory edge = historyOf(0, 10, 0);
    ASSERT_EQ(edge.events.size(), 1u);
    EXPECT_EQ(edge.events[0].block, 3);
    EXPECT_LT(edge.events[0].corners[2][0], 0) << "the corner lies left of the grid";
}

// The pixel outside scene d's second triangle: its weight for corner 1 is
// the negative one, and the text names that edge.
TEST_F(History, AnOutsidePixelNamesTheEdgeThatExcludesIt)
{
    setScene('d');
    displayCallback();
    PixelHistory h = historyOf(5, 5, 0);
    ASSERT_EQ(h.events.size(), 1u);
    const PixelEvent& e = h.events[0];
    EXPECT_GE(e.weights[0], 0);
    EXPECT_LT(e.weights[1], 0);
    EXPECT_GE(e.weights[2], 0);
    EXPECT_NE(historyText(h).find("beyond the edge from corner 2 to corner 0"), std::string::npos)
        << historyText(h);
}

// Values the arithmetic put a float step or two off a whole number read as
// that number; the event keeps them as they are, for the JSON.
TEST(Readable, AFewFloatStepsFromAWholeNumberReadAsIt)
{
    struct Case {
        float value;
        const char* text;
        const char* signedText;
    } cases[] = {
        {1.192e-07f, "0", "0"},        {-8.742e-08f, "0", "-0"},   {0.99999994f, "1", "1"},
        {3.0000002f, "3", "3"},        {-2.9999998f, "-3", "-3"},  {0.5f, "0.5", "0.5"},
        {1e-5f, "1e-05", "1e-05"},     {0.1f, "0.1", "0.1"},       {1000000.06f, "1e+06", "1e+06"},
        {NAN, "nan", "nan"},           {-INFINITY, "-inf", "-inf"}, {-0.0f, "0", "-0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(format("%.4g", readable(c.value)), c.text);
        EXPECT_EQ(format("%.4g", readableSigned(c.value)), c.signedText);
    }
    EXPECT_EQ(readable(1.000001f), 1.000001f) << "eight steps are a value of its own";
}

TEST_F(History, AColourAFloatStepFromZeroReadsZeroInTheText)
{
    setScene('d');
    displayCallback();
    PixelHistory h = historyOf(15, 7, 0);
    EXPECT_GT(h.shown[2], 0.0f);
    EXPECT_NE(historyText(h).find("shown: 0.3, 0.7, 0 = (76, 179, 0)\n"), std::string::npos) << historyText(h);
}

// Equal depths: the second triangle is hidden because the test is strict.
TEST_F(History, EqualDepthIsHidden)
{
    setScene('d');
    displayCallback();
    PixelHistory h = historyOf(15, 10, 0);
    ASSERT_EQ(h.events.size(), 2u);
    EXPECT_EQ(h.events[1].depth, h.events[1].bufferDepth);
    EXPECT_EQ(h.events[1].verdict, Verdict::Hidden);
    EXPECT_EQ(h.events[0].bufferDepth, ClearDepth);
}

// The same pixel of scene g reads another texel with perspective-correct
// coordinates, and each event's colour is the texel it names.
TEST_F(History, TexturedPixelNamesItsTexel)
{
    PixelEvent seen[2];
    for (int perspective = 0; perspective < 2; perspective++) {
        resetProgram();
        setScene('g');
        PCTexMap = perspective;
        printedBy([] { displayCallback(); });
        PixelHistory h = historyOf(20, 12, 0);
        ASSERT_FALSE(h.events.empty());
        const PixelEvent& e = h.events[0];
        ASSERT_TRUE(e.textured && e.hasTexels);
        EXPECT_EQ(e.perspective, perspective == 1);
        EXPECT_FALSE(e.clamp);
        const IMAGE* tex = find_image("clocktower.ppm");
        ASSERT_NE(tex, nullptr);
        const unsigned char* texel = tex->data + ((size_t)e.texel[1] * tex->xsize + e.texel[0]) * 3;
        EXPECT_EQ(bytesOf(e.colour), (Rgb{texel[0], texel[1], texel[2]}));
        seen[perspective] = e;
    }
    EXPECT_NE(seen[0].texCoord[0], seen[1].texCoord[0]);
    EXPECT_TRUE(seen[0].texel[0] != seen[1].texel[0] || seen[0].texel[1] != seen[1].texel[1]);
}

// Another frame of an animation: its events and picture, not the last one's.
TEST_F(History, FrameOfAnAnimation)
{
    setScene('f');
    displayCallback();
    for (int frame : {1, 20, 40}) {
        SCOPED_TRACE(frame);
        PixelHistory h = historyOf(12, 8, frame);
        EXPECT_EQ(h.frame, frame);
        EXPECT_FALSE(h.events.empty());
        expectAgreesWithPicture(h);
    }
}

// A missing texture prints a line per frame; the redraw prints none.
TEST_F(History, RedrawKeepsQuietWithAMissingTexture)
{
    setScene('h');
    std::string tried = printedBy([] {
        myBindTexture("no-such-texture.ppm");
        myBindTexture("no-such-texture.ppm");
    });
    ASSERT_EQ(countOf(tried, "Unable to open input file\n"), 2);
    EXPECT_EQ(printedBy([] { historyOf(3, 3, 0); }), "");
}

// Before any scene key the window shows a scene no key selects; the history
// does not name it.
TEST_F(History, StartUpHistorySaysNoSceneIsShownYet)
{
    myReshape(600, 400);
    EXPECT_EQ(historyText(historyOf(3, 4, 0)),
              "pixel (3, 4), no scene shown yet:\n"
              "no point or triangle reaches this pixel\n"
              "shown: 1, 1, 1 = (255, 255, 255)\n"
              "depth left: none, no triangle was drawn here\n");
}

// A click goes through the window's view: after a resize and a new pixel
// size it names the pixel under it; off the grid it says so in one line.
TEST_F(History, ClickPrintsTheHistoryOfThePixelUnderIt)
{
    setScene('b');
    struct Click {
        int width, height, pixelSize, windowX, windowY;
        const char* first;
    } clicks[] = {
        {600, 400, 20, 310, 190, "pixel (15, 10) in scene 'b':\n"},
        {300, 200, 20, 155, 95, "pixel (8, 5) in scene 'b':\n"},
        {600, 400, 10, 310, 190, "pixel (31, 21) in scene 'b':\n"},
        {600, 400, 20, 599, 5, "pixel (30, 20) in scene 'b':\n"},
    };
    for (const Click& c : clicks) {
        PixelSize = c.pixelSize;
        myReshape(c.width, c.height);
        displayCallback();
        std::string out = printedBy([&] { clickCallback(c.windowX, c.windowY); });
        EXPECT_EQ(out.substr(0, out.find('\n') + 1), c.first);
        int x, y;
        ASSERT_TRUE(virtualPixelAt(c.windowX, c.windowY, &x, &y));
        EXPECT_EQ(out, historyText(historyOf(x, y, 0)));
    }
    EXPECT_EQ(printedBy([] { clickCallback(600, 5); }), "click at (600, 5) is off the grid\n");
}

}  // namespace
