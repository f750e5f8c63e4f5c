// The causes of a differing pixel, on a frame of three virtual pixels made
// by hand: every switch, every piece of evidence, and the pixel nothing
// explains, without GL. The golden rows check the same on real replays.
#include <gtest/gtest.h>

#include "comparison.h"

namespace {

typedef std::array<unsigned char, 3> Rgb;
const Rgb White = {255, 255, 255}, Red = {255, 0, 0}, Blue = {0, 0, 255};

// Writes into row 0 in place, so the picture's rgb must already hold (x + 1) * 3 bytes.
void put(RgbImage& picture, int x, Rgb c)
{
    std::copy(c.begin(), c.end(), &picture.rgb[(size_t)x * 3]);
}

RgbImage picture(Rgb c)
{
    RgbImage p;
    p.width = 1;
    p.height = 1;
    p.rgb.assign(3, 0);
    put(p, 0, c);
    return p;
}

// A triangle whose edge from corner 1 to corner 2 runs through x = 0, well
// away from the pixel's other edges.
BlockRecord triangle(float w, float depth)
{
    // The weights of a case are given by hand, not worked out from these corners. They fit
    // together all the same: the pixel at x = 0 lies on the edge opposite corner 0, where the
    // weight of corner 0 is 0.
    BlockRecord b;
    b.block = 1;
    b.type = TRIANGLES;
    const float at[3][2] = {{-4, 0}, {0, -4}, {0, 4}};
    for (const auto& p : at) {
        RecordedCorner c = {};
        c.pixel[0] = p[0];
        c.pixel[1] = p[1];
        c.clip[3] = w;
        c.depth = depth;
        b.corners.push_back(c);
    }
    return b;
}

// One pixel: what pixelpipe drew there (block 1, or nothing if white), and
// GL's picture in each replay, drawn by block 1 unless white.
struct Case {
    // Shown by SCOPED_TRACE when a case fails.
    const char* name;
    Rgb pixelpipe, natural, samplePoint, interpolation;
    bool tested;             // pixelpipe tested the pixel against block 1
    // One weight for each corner, in corner order; a first weight of 0 puts the centre on the edge
    // between corners 1 and 2.
    float weights[3];
    float depth;
    // Goes into clip[3] of all three corners; the case with -1 stands for corners behind the eye.
    float w;                 // of every corner
    Cause cause;
};

// The owner follows from the colour: white means that no block drew the pixel, so a case must not
// use white as a drawn colour.
GlPicture glPicture(Rgb c)
{
    GlPicture g;
    g.picture = picture(c);
    g.owner.reset(1, 1);
    g.owner.at(0, 0) = c == White ? 0 : 1;
    return g;
}

// Builds pixelpipe's side of a case. The block is recorded even when the pixel was not tested
// against it; then the list of tests stays empty, and the triangle's corners are the only evidence
// left.
ComparedFrame frameOf(const Case& c)
{
    ComparedFrame f;
    f.record.gridWidth = f.record.gridHeight = 1;
    f.record.blocks.push_back(triangle(c.w, 0));
    f.picture = picture(c.pixelpipe);
    f.owner.reset(1, 1);
    f.owner.at(0, 0) = c.pixelpipe == White ? 0 : 1;
    if (c.tested) {
        PixelTest t;
        t.block = 1;
        // The verdict has to agree with the colour: a white pixel was tested and found outside,
        // any other was drawn.
        t.verdict = c.pixelpipe == White ? Verdict::Outside : Verdict::Drawn;
        std::copy(c.weights, c.weights + 3, t.weights);
        t.depth = c.depth;
        f.tests.push_back(t);
    }
    return f;
}

// Grey10 and Grey11 are one colour step apart, so they count as alike but for rounding; Grey30 is
// 20 steps from Grey10 and counts as different.
const Rgb Grey10 = {10, 10, 10}, Grey11 = {11, 11, 11}, Grey30 = {30, 30, 30};

// The three colours after pixelpipe's are GL's as it stands, then with the sample point switched,
// then with the interpolation switched too. The first switch that brings agreement names the
// cause, provided that agreement lasts: White, Red, Red against Red is SamplePoint, but White,
// Red, Blue is Unexplained. Where no switch helps, the weights, depth and w decide: a weight of 0
// is FillRule, 1e-4 is Rounding, and a depth of 1 or more is Clipping.
const Case Cases[] = {
    {"sample point", Red, White, Red, Red, true, {0.5f, 0.25f, 0.25f}, 0, 1, Cause::SamplePoint},
    {"perspective", Grey10, Grey30, Grey30, Grey10, true, {0.5f, 0.25f, 0.25f}, 0, 1, Cause::Perspective},
    {"GL's own colour within 1/255", Grey10, Grey11, Grey30, Grey30, true, {0.5f, 0.25f, 0.25f}, 0, 1,
     Cause::Rounding},
    {"within 1/255 once interpolated as pixelpipe does", Grey10, Grey30, Grey30, Grey11, true,
     {0.5f, 0.25f, 0.25f}, 0, 1, Cause::Perspective},
    {"within 1/255 once sampled where pixelpipe does", Grey10, Grey30, Grey11, Grey11, true,
     {0.5f, 0.25f, 0.25f}, 0, 1, Cause::SamplePoint},
    {"centre on an edge", Red, White, White, White, true, {0, 0.5f, 0.5f}, 0, 1, Cause::FillRule},
    {"centre a hair inside an edge", Red, White, White, White, true, {1e-4f, 0.5f, 0.5f}, 0, 1, Cause::Rounding},
    {"depth beyond the far plane", Red, White, White, White, true, {0.5f, 0.25f, 0.25f}, 1.5f, 1, Cause::Clipping},
    {"depth at the far plane", Red, White, White, White, true, {0.5f, 0.25f, 0.25f}, 1, 1, Cause::Clipping},
    {"a corner behind the eye", White, Red, Red, Red, false, {}, 0, -1, Cause::Clipping},
    {"agreement lost at the next switch", Red, White, Red, Blue, true, {0.5f, 0.25f, 0.25f}, 0, 1,
     Cause::Unexplained},
    {"nothing explains it", Red, Blue, Blue, Blue, true, {0.5f, 0.25f, 0.25f}, 0, 1, Cause::Unexplained},
};

}  // namespace

TEST(Causes, EachPixelGetsTheFirstCauseThatExplainsIt)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        ComparedFrame frame = frameOf(c);
        // In the order of the switches; no case here needs the fourth replay, so it stays empty.
        Replays gl = {glPicture(c.natural), glPicture(c.samplePoint), glPicture(c.interpolation), GlPicture()};
        Comparison result = compare(frame, gl, 8);
        ASSERT_EQ(result.pixels.size(), 1u);
        // Names are compared, as text and not as pointers, so that a failure shows readable
        // causes.
        EXPECT_EQ(causeName(result.pixels[0].cause), std::string(causeName(c.cause)));
        EXPECT_EQ(result.causes[(int)c.cause], 1);
    }
}

TEST(Causes, RoundingIsSecondToACauseThatLeavesOneColourStep)
{
    // Grey11 in the last replay leaves one step to Grey10 after the interpolation switch, which is
    // what alsoRounding reports. The exact Grey10 put in below leaves none.
    Case c = {"perspective", Grey10, Grey30, Grey30, Grey11, true, {0.5f, 0.25f, 0.25f}, 0, 1, Cause::Perspective};
    Replays gl = {glPicture(c.natural), glPicture(c.samplePoint), glPicture(c.interpolation), GlPicture()};
    EXPECT_TRUE(comparePixel(frameOf(c), gl, 8, 0, 0).alsoRounding);
    gl.interpolation = glPicture(Grey10);
    EXPECT_FALSE(comparePixel(frameOf(c), gl, 8, 0, 0).alsoRounding);
}

TEST(Causes, TwoTrianglesAtOneDepthAreADepthTie)
{
    // Blue in all three replays rules out the switches as the cause, so the tests' evidence must
    // decide.
    Case c = {"tie", Red, Blue, Blue, Blue, true, {0.5f, 0.25f, 0.25f}, 0.25f, 1, Cause::DepthTie};
    ComparedFrame frame = frameOf(c);
    BlockRecord second = triangle(1, 0.25f);
    second.block = 2;
    frame.record.blocks.push_back(second);
    // A copy of block 1's test, so both tests have the depth 0.25 that makes the tie; only block
    // and verdict change.
    PixelTest hidden = frame.tests[0];
    hidden.block = 2;
    hidden.verdict = Verdict::Hidden;
    frame.tests.push_back(hidden);
    Replays gl = {glPicture(c.natural), glPicture(c.samplePoint), glPicture(c.interpolation), GlPicture()};
    DifferingPixel p = comparePixel(frame, gl, 8, 0, 0);
    EXPECT_STREQ(causeName(p.cause), "depth_tie");
    EXPECT_NE(p.evidence.find("\"blocks\": [1, 2]"), std::string::npos) << p.evidence;
    // Now 0.5 against 0.25: with the tie gone, nothing else explains the pixel.
    frame.tests[1].depth = 0.5f;   // a clear depth apart is no tie
    EXPECT_STREQ(causeName(comparePixel(frame, gl, 8, 0, 0).cause), "unexplained");
}

TEST(Causes, PixelsAlikeInGlsOwnPictureAreSameAndNotListed)
{
    // Only the natural replay matches. The blue ones must not matter, since a pixel alike without
    // any switch needs no cause.
    Case c = {"same", Red, Red, Blue, Blue, true, {0.5f, 0.25f, 0.25f}, 0, 1, Cause::Unexplained};
    Replays gl = {glPicture(c.natural), glPicture(c.samplePoint), glPicture(c.interpolation), GlPicture()};
    Comparison result = compare(frameOf(c), gl, 8);
    EXPECT_TRUE(result.pixels.empty());
    EXPECT_EQ(result.counts[(int)Difference::Same], 1);
}

TEST(Causes, KindsFollowWhichSideDrewThePixel)
{
    const struct {
        Rgb pixelpipe, gl;
        Difference kind;
        Rgb mark;
    } kinds[] = {{Red, White, Difference::OnlyPixelpipe, {255, 0, 255}},
                 {White, Red, Difference::OnlyGl, {0, 255, 255}},
                 {Red, Blue, Difference::Colour, {255, 255, 0}}};
    for (const auto& k : kinds) {
        // The same GL colour in each replay keeps the switches out of it; the cause given here is
        // not checked.
        Case c = {"kind", k.pixelpipe, k.gl, k.gl, k.gl, false, {}, 0, 1, Cause::Unexplained};
        ComparedFrame frame = frameOf(c);
        Replays gl = {glPicture(k.gl), glPicture(k.gl), glPicture(k.gl), GlPicture()};
        EXPECT_EQ(comparePixel(frame, gl, 8, 0, 0).kind, k.kind);
        RgbImage diff = differencePicture(frame, gl.natural);
        // The picture is one pixel, so its first three bytes are the whole mark.
        EXPECT_EQ(Rgb({diff.rgb[0], diff.rgb[1], diff.rgb[2]}), k.mark);
    }
}
