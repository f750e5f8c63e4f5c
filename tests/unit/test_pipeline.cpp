// The vertex list, the vertex transform and point rendering, drawn on the
// in-memory canvas.
#include <cmath>
#include <limits>

#include "fixture.h"
#include "mygl.h"
#include "shell.h"

using Pipeline = Program;

// The full text with its newline, because tests compare everything printed; two rejected points
// print it twice.
static const std::string OffScreen = "ERROR:  attempting to set a pixel that is off-screen\n";

// Draws a block of one point. The matrices are applied in myEnd, so they must be set before this
// is called; at start-up they are all zero.
static void pointAt(float x, float y, float z = 0)
{
    myBegin(POINTS);
    myVertex(x, y, z);
    myEnd();
}

TEST_F(Pipeline, StartsWithBlackColourZeroMatricesAndPointType)
{
    EXPECT_EQ(Vlist.mode, POINTS);
    EXPECT_EQ(Vlist.n, 0);
    EXPECT_EQ(CurrColor[0] + CurrColor[1] + CurrColor[2] + CurrColor[3], 0);
    EXPECT_EQ(ModelviewMatrix[0][0], 0);
    EXPECT_EQ(ProjectionMatrix[3][3], 0);
}

TEST_F(Pipeline, PointsLandOnVirtualPixelsAtStartUpResolution)
{
    ASSERT_EQ(VirtWidth, 30);
    ASSERT_EQ(VirtHeight, 20);
    myLoadIdentity();
    beginCornerBlock(POINTS);
    myEnd();
    ASSERT_EQ(canvas::calls.size(), 3u);
    // A normalised 0 lands on column 15 and row 10. A normalised 0.5 gives x = 22.5, which rounds
    // up to column 23, and y = 15, which stays on row 15.
    EXPECT_EQ(canvas::back.at(15, 10), (Rgb{0, 0, 255}));
    EXPECT_EQ(canvas::back.at(23, 10), (Rgb{0, 255, 0}));
    EXPECT_EQ(canvas::back.at(23, 15), (Rgb{255, 0, 0}));
}

// Normalised x maps to virtual x = (x + 1) * 15, then +0.5 and truncation
// toward zero pick the column.
TEST_F(Pipeline, PointColumnsRoundByTruncatingTowardZero)
{
    // Truncation makes column 0 wider than the others: virtual x = -1.4 becomes -0.9 after adding
    // 0.5 and truncates to 0, while -1.5 becomes -1 and is rejected. At the right, 30.49 still
    // gives column 30, but 30.51 gives 31. Columns 0 to 30 are accepted, one more than VirtWidth.
    struct Case {
        float ndcX;
        int column;   // -1: reported as off-screen
    } cases[] = {
        {-1.0f, 0}, {1.0f, 30}, {-1.0f - 1.4f / 15, 0}, {-1.0f - 0.5f / 15, 0},
        {-1.0f - 1.5f / 15, -1}, {-1.0f + 0.49f / 15, 0}, {-1.0f + 0.51f / 15, 1},
        {1.0f + 0.49f / 15, 30}, {1.0f + 0.51f / 15, -1},
    };
    myLoadIdentity();
    for (const Case& c : cases) {
        // Clears the recorded calls so that calls[0] belongs to this case.
        canvas::reset();
        std::string out = printedBy([&] { pointAt(c.ndcX, 0); });
        if (c.column < 0) {
            EXPECT_EQ(out, OffScreen) << "x " << c.ndcX;
            EXPECT_TRUE(canvas::calls.empty());
        } else {
            ASSERT_EQ(canvas::calls.size(), 1u) << "x " << c.ndcX;
            EXPECT_EQ(canvas::calls[0].x, c.column) << "x " << c.ndcX;
        }
    }
}

TEST_F(Pipeline, NonFiniteOrHugePointsAreReportedOffScreen)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    myLoadIdentity();
    // The finite values matter too: 3e9 scales to about 4.5e10, beyond the range of int, where
    // converting a float is undefined in C++.
    for (float x : {nan, inf, -inf, 1e30f, -1e30f, 3e9f}) {
        // The bad value is tried once as x and once as y, hence two messages for each value.
        std::string out = printedBy([&] { pointAt(x, 0); pointAt(0, x); });
        EXPECT_EQ(out, OffScreen + OffScreen) << "coordinate " << x;
    }
    EXPECT_TRUE(canvas::calls.empty());
}

// A point with w = 0 (on the eye plane) divides by zero; it is reported, not drawn.
TEST_F(Pipeline, PointOnTheEyePlaneIsReportedOffScreen)
{
    myLoadIdentity();
    myFrustum(-1, 1, -1, 1, 1, 10);
    // This projection makes w equal to -z, so z = 0 gives w = 0.
    EXPECT_EQ(printedBy([] { pointAt(0.5f, 0.5f, 0); }), OffScreen);
}

TEST_F(Pipeline, TransformStoresDepthAndUndividedW)
{
    myLoadIdentity();
    myFrustum(-1, 1, -1, 1, 1, 10);
    myBegin(POINTS);
    myVertex(0, 0, -1);
    myVertex(0.5f, 0, -2);
    myEnd();
    EXPECT_FLOAT_EQ(Vlist.vw[0], 1);
    EXPECT_FLOAT_EQ(Vlist.vw[1], 2);
    EXPECT_NEAR(Vlist.vz[0], -1, 1e-6);
    // The vertex at z = -2 has w = 2, so x becomes 0.5 / 2 = 0.25 and lands at 18.75 on the
    // 30-wide grid.
    EXPECT_FLOAT_EQ(Vlist.vt[1][0], (0.25f + 1) * 0.5f * 30);
}

TEST_F(Pipeline, UnknownPrimitiveTypeIsReportedAndKeepsThePreviousType)
{
    myLoadIdentity();
    pointAt(0, 0);
    std::string out = printedBy([] {
        myBegin(1);
        myVertex(0, 0, 0);
        myVertex(0.5f, 0, 0);
        myVertex(0.5f, 0.5f, 0);
        myEnd();
    });
    EXPECT_EQ(out, "myBegin:  unknown primtive type\n");
    EXPECT_EQ(Vlist.mode, POINTS);
    // One point from the first block plus three from the second. The rejected type still started a
    // new list; otherwise the first point would be drawn again and make five.
    EXPECT_EQ(canvas::calls.size(), 4u);   // drawn as three more points
}

TEST_F(Pipeline, TriangleBlockNeedsThreeVerticesAndUsesOnlyTheFirstThree)
{
    myLoadIdentity();
    myBegin(TRIANGLES);
    myVertex(0, 0, 0);
    myVertex(0.5f, 0, 0);
    myEnd();
    EXPECT_TRUE(canvas::calls.empty());

    myBegin(TRIANGLES);
    myVertex(0, 0, 0);
    myVertex(0.5f, 0, 0);
    myVertex(0.5f, 0.5f, 0);
    myVertex(-1, -1, 0);   // transformed, never drawn
    myEnd();
    EXPECT_EQ(Vlist.vt[3][0], 0);
    // The first three vertices reach no further left than virtual x = 15, so a smaller column
    // could come only from the fourth vertex.
    for (const PixelCall& p : canvas::calls) EXPECT_GE(p.x, 15);
    EXPECT_FALSE(canvas::calls.empty());
}

TEST_F(Pipeline, ColourIsSampledByEachVertex)
{
    myLoadIdentity();
    myBegin(POINTS);
    myColor(1, 0, 0);
    myVertex(0, 0, 0);
    // Set after the vertex but before myEnd, so green would show if the colour were read when
    // drawing.
    myColor(0, 1, 0);
    myEnd();
    ASSERT_EQ(canvas::calls.size(), 1u);
    EXPECT_EQ(canvas::calls[0].r, 1);
    EXPECT_EQ(canvas::calls[0].g, 0);
}

TEST_F(Pipeline, SecondEndRedrawsTheBlockWithTheCurrentMatrices)
{
    myLoadIdentity();
    pointAt(0, 0);
    // The list keeps the untransformed vertex, so the second myEnd applies the moved matrix to it:
    // x = 0.5 gives column 23.
    myTranslate(0.5f, 0, 0);
    myEnd();
    ASSERT_EQ(canvas::calls.size(), 2u);
    EXPECT_EQ(canvas::calls[0].x, 15);
    EXPECT_EQ(canvas::calls[1].x, 23);
}

TEST_F(Pipeline, VerticesBeyondFiftyAreIgnored)
{
    myLoadIdentity();
    myBegin(POINTS);
    for (int i = 0; i < MAXVERTS + 20; i++) myVertex(0, 0, 0);
    // Checked before myEnd, so the limit is shown to hold while vertices are being added.
    EXPECT_EQ(Vlist.n, MAXVERTS);
    myEnd();
    EXPECT_EQ(canvas::calls.size(), (size_t)MAXVERTS);
}

TEST_F(Pipeline, DepthBufferResetsToFarEverywhere)
{
    Zbuf[0][0] = Zbuf[999][999] = Zbuf[500][3] = -1;
    initZbuffer();
    // The first three entries were overwritten above; (3, 500) mirrors one of them across the
    // diagonal.
    for (auto [x, y] : {std::pair{0, 0}, {999, 999}, {500, 3}, {3, 500}})
        EXPECT_EQ(Zbuf[x][y], 1.0e37f);
}
