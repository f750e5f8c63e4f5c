// The triangle rasteriser: coverage, depth, colour and texture coordinates,
// on triangles placed directly in virtual-pixel coordinates.
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "fixture.h"
#include "libImage.h"
#include "mygl.h"
#include "shell.h"

namespace {

// One vertex as the rasteriser receives it: x and y in virtual pixels, z the depth with smaller
// values nearer, w the clip w, then colour and texture coordinates. The tables below are filled by
// position, so {1, 1} sets only x and y, and a field inserted in the middle would shift the values
// of every longer initialiser.
struct Corner {
    float x, y, z = 0, w = 1;
    float r = 0, g = 0, b = 0;
    float s = 0, t = 0;
};

using Pixels = std::set<std::pair<int, int>>;

// Puts three already transformed vertices into the vertex list and fills them.
void fill(const Corner (&c)[3])
{
    // Calls render_triangle directly and skips transform, so the coordinates arrive exactly as
    // given. The depth buffer and the canvas are left alone: a test that draws the same depth
    // twice must call initZbuffer between the fills, or the second one loses at equal depth.
    Vlist.n = 3;
    Vlist.mode = TRIANGLES;
    for (int i = 0; i < 3; i++) {
        Vlist.vt[i][0] = c[i].x;
        Vlist.vt[i][1] = c[i].y;
        Vlist.vz[i] = c[i].z;
        Vlist.vw[i] = c[i].w;
        Vlist.col[i][0] = c[i].r;
        Vlist.col[i][1] = c[i].g;
        Vlist.col[i][2] = c[i].b;
        // Written even for untextured corners, so no coordinates from an earlier fill remain.
        Vlist.texst[i][0] = c[i].s;
        Vlist.texst[i][1] = c[i].t;
    }
    Vlist.render_triangle();
}

// The set merges repeated writes to one pixel; tests that care about overdraw count canvas::calls
// instead.
Pixels drawnPixels()
{
    Pixels p;
    for (const PixelCall& c : canvas::calls) p.insert({c.x, c.y});
    return p;
}

// A 256 x 256 texture whose texel (x, y) has red x and green y, so a drawn
// colour tells which texel was sampled.
IMAGE indexTexture()
{
    // Static because the returned IMAGE holds only a raw pointer to these bytes, which must
    // outlive the call. A later call refills the same array with the same values.
    static std::vector<unsigned char> data(256 * 256 * 3);
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++) {
            unsigned char* p = &data[(y * 256 + x) * 3];
            // With 256 texels a side, every column and row number fits in one byte.
            p[0] = (unsigned char)x;
            p[1] = (unsigned char)y;
            p[2] = 0;
        }
    IMAGE image = {};
    image.xsize = image.ysize = 256;
    image.data = data.data();
    return image;
}

// Barycentric weights of (px, py) in double precision, from signed areas.
void weights(const Corner (&c)[3], double px, double py, double w[3])
{
    // Twice the signed area of a triangle. The factor and the sign cancel in the ratios below, so
    // both windings give the same weights.
    auto area = [](double ax, double ay, double bx, double by, double cx, double cy) {
        return (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
    };
    double total = area(c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y);
    // Each weight replaces its own corner by the point. For Lower at (1, 1) the total is 16 and
    // the parts are 8, 4 and 4, giving 0.5, 0.25 and 0.25. The total must not be zero.
    w[0] = area(px, py, c[1].x, c[1].y, c[2].x, c[2].y) / total;
    w[1] = area(c[0].x, c[0].y, px, py, c[2].x, c[2].y) / total;
    w[2] = area(c[0].x, c[0].y, c[1].x, c[1].y, px, py) / total;
}

// Lower and Upper are the red and blue halves of a 4 x 4 square at equal depth, sharing the
// diagonal x + y = 4.
const Corner Lower[3] = {{0, 0, 0, 1, 1, 0, 0}, {4, 0, 0, 1, 1, 0, 0}, {0, 4, 0, 1, 1, 0, 0}};
const Corner Upper[3] = {{4, 0, 0, 1, 0, 0, 1}, {4, 4, 0, 1, 0, 0, 1}, {0, 4, 0, 1, 0, 0, 1}};

}  // namespace

using Raster = Program;

TEST_F(Raster, StartUpTriangleFillsItsBoxButTheLastColumnAndRow)
{
    myLoadIdentity();
    beginCornerBlock(TRIANGLES);
    int x0, y0, x1, y1;
    // bbox reads the transformed vertices, which are normally computed in myEnd, so the transform
    // is run by hand first. The myEnd below starts again from the stored originals.
    Vlist.transform();
    bbox(&x0, &y0, &x1, &y1);
    EXPECT_EQ((std::vector<int>{x0, y0, x1, y1}), (std::vector<int>{15, 10, 23, 15}));
    myEnd();

    Pixels drawn = drawnPixels();
    ASSERT_FALSE(drawn.empty());
    for (auto [x, y] : drawn) {
        EXPECT_TRUE(x >= 15 && x <= 22 && y >= 10 && y <= 14) << x << "," << y;
        // The hypotenuse climbs 5 rows over 7.5 columns, a slope of 2/3; at column 22 that allows
        // rows up to 10 + 14 / 3 = 14.
        EXPECT_LE(y - 10, (x - 15) * 2 / 3) << x << "," << y;   // below the hypotenuse
    }
    EXPECT_EQ(canvas::back.at(15, 10), (Rgb{0, 0, 255}));
    // The right edge is at 22.5, so column 22 has a green weight of 7 / 7.5: 238 of 255, with 17
    // left for blue.
    EXPECT_EQ(canvas::back.at(22, 10), (Rgb{0, 238, 17}));
}

TEST_F(Raster, BothWindingsCoverTheSamePixels)
{
    fill({{1, 1}, {9, 2}, {4, 8}});
    Pixels ccw = drawnPixels();
    canvas::reset();
    // Without this the second winding would meet its own depths and draw nothing.
    initZbuffer();
    fill({{1, 1}, {4, 8}, {9, 2}});
    EXPECT_EQ(drawnPixels(), ccw);
    // Keeps the comparison above from passing on two empty sets.
    EXPECT_GT(ccw.size(), 20u);
}

TEST_F(Raster, PixelsExactlyOnAnEdgeAreDrawn)
{
    fill(Lower);
    Pixels expected;
    // The corners are whole numbers, so pixels with x + y = 4 have a weight of exactly zero and
    // must still count as inside: 15 pixels in all.
    for (int x = 0; x <= 4; x++)
        for (int y = 0; x + y <= 4; y++) expected.insert({x, y});
    EXPECT_EQ(drawnPixels(), expected);
}

TEST_F(Raster, SharedEdgeAtEqualDepthStaysWithTheFirstTriangle)
{
    fill(Lower);
    fill(Upper);
    // Counts writes per pixel, because the final picture alone would not show that a diagonal
    // pixel was drawn twice.
    std::map<std::pair<int, int>, int> covered;
    for (const PixelCall& c : canvas::calls) covered[{c.x, c.y}]++;
    for (int x = 0; x <= 4; x++) {
        EXPECT_EQ(covered[std::make_pair(x, 4 - x)], 1) << "both cover the diagonal, only the first draws it";
        EXPECT_EQ(canvas::back.at(x, 4 - x), (Rgb{255, 0, 0}));
    }
    EXPECT_EQ(canvas::back.at(4, 4), (Rgb{0, 0, 255}));
}

TEST_F(Raster, NearerTriangleWinsInEitherOrder)
{
    // Fills one right triangle with legs of 8 at constant depth, so (2, 2) lies well inside.
    auto square = [](float z, float r, float b) {
        fill({{0, 0, z, 1, r, 0, b}, {8, 0, z, 1, r, 0, b}, {0, 8, z, 1, r, 0, b}});
    };
    square(-0.5f, 1, 0);   // red, nearer
    square(0.5f, 0, 1);    // blue, behind: leaves red alone
    EXPECT_EQ(canvas::back.at(2, 2), (Rgb{255, 0, 0}));

    canvas::reset();
    // Forgets the first pair's depths; the red one at -0.5 would otherwise hide both new
    // triangles.
    initZbuffer();
    square(0.5f, 0, 1);
    square(-0.5f, 1, 0);   // nearer, drawn second: overwrites
    EXPECT_EQ(canvas::back.at(2, 2), (Rgb{255, 0, 0}));
    EXPECT_EQ(Zbuf[2][2], -0.5f);
}

TEST_F(Raster, TriangleReachingPastTheLeftEdgeIsDrawnFromColumnZero)
{
    myLoadIdentity();
    myColor(0, 0, 1);
    std::string out = printedBy([] {
        myBegin(TRIANGLES);
        myVertex(-0.5f, 0.5f, 0);
        myVertex(-0.5f, -0.5f, 0);
        myVertex(-1.5f, 0, 0);
        myEnd();
    });
    // Empty output means the columns left of 0 were cut off before any pixel was set, not rejected
    // one at a time.
    EXPECT_EQ(out, "");
    EXPECT_EQ(Vlist.vt[2][0], -7.5f);
    EXPECT_EQ(canvas::back.at(0, 10), (Rgb{0, 0, 255}));
    // On row 10 the triangle runs from -7.5 to 7.5, so column 7 is the last one inside and column
    // 8 stays white.
    EXPECT_EQ(canvas::back.at(7, 10), (Rgb{0, 0, 255}));
    EXPECT_EQ(canvas::back.at(8, 10), White);
}

TEST_F(Raster, DegenerateTrianglesDrawNothing)
{
    fill({{3, 3}, {3, 3}, {9, 7}});    // two coincident vertices
    // This line passes through pixel centres such as (2, 2), which an edge test that accepts zero
    // would take as inside if the area were ignored.
    fill({{1, 1}, {5, 5}, {9, 9}});    // three in a line
    fill({{4, 4}, {4, 4}, {4, 4}});
    EXPECT_TRUE(canvas::calls.empty());
}

TEST_F(Raster, ColoursBlendByBarycentricWeights)
{
    const Corner c[3] = {{0, 0, 0, 1, 1, 0, 0}, {10, 0, 0, 1, 0, 1, 0}, {0, 10, 0, 1, 0, 0, 1}};
    fill(c);
    // The three corners each have one weight of 1, (3, 4) mixes 0.3, 0.3 and 0.4, and (5, 5) lies
    // on the edge where red is zero.
    for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {0, 10}, {3, 4}, {5, 5}}) {
        double w[3];
        weights(c, x, y, w);
        Rgb got = canvas::back.at(x, y);
        EXPECT_NEAR(got.r, 255 * w[0], 1) << x << "," << y;
        EXPECT_NEAR(got.g, 255 * w[1], 1) << x << "," << y;
        EXPECT_NEAR(got.b, 255 * w[2], 1) << x << "," << y;
    }
}

namespace {

const Corner TexturedFlat[3] = {{0, 0, 0, 1, 0, 0, 0, 0, 0},
                                {20, 0, 0, 1, 0, 0, 0, 1, 0},
                                {0, 20, 0, 1, 0, 0, 0, 0, 1}};

// The same corners with different clip w, as a perspective view gives.
const Corner TexturedDeep[3] = {{0, 0, 0, 1, 0, 0, 0, 0, 0},
                                {20, 0, 0, 4, 0, 0, 0, 1, 0},
                                {0, 20, 0, 2, 0, 0, 0, 0, 1}};

// The texel column and row expected at (x, y): s and t blended affinely or
// perspective-correctly in double precision.
std::pair<double, double> expectedTexel(const Corner (&c)[3], int x, int y, bool perspective)
{
    double w[3], s = 0, t = 0, q = 0;
    weights(c, x, y, w);
    for (int i = 0; i < 3; i++) {
        // Perspective weighting divides each weight by its corner's w, and dividing by q makes the
        // weights sum to 1 again. For TexturedDeep at (5, 5), the weights 0.5, 0.25, 0.25 become
        // 0.5, 0.0625, 0.125 with q = 0.6875, so s is 0.091 instead of 0.25.
        double k = perspective ? w[i] / c[i].w : w[i];
        s += k * c[i].s;
        t += k * c[i].t;
        q += k;
    }
    return {255 * s / q, 255 * t / q};
}

}  // namespace

// Draws with indexTexture bound, so the red and green of a drawn pixel give the column and row of
// the texel it sampled. The test triangles have black vertex colours, so a colour that follows the
// blend must come from the texture.
class Texturing : public Program {
protected:
    void SetUp() override
    {
        Program::SetUp();
        texture = indexTexture();
        CurrTex = &texture;
    }
    // CurrTex points at a member of this fixture, which is destroyed after the test.
    void TearDown() override { CurrTex = nullptr; }

    // Every drawn pixel sampled the texel the blend gives, to within one.
    void expectSampled(const Corner (&c)[3], bool perspective)
    {
        // Without this the loop would pass on an empty canvas.
        ASSERT_FALSE(canvas::calls.empty());
        for (const PixelCall& p : canvas::calls) {
            auto [col, row] = expectedTexel(c, p.x, p.y, perspective);
            Rgb got = canvas::back.at(p.x, p.y);
            EXPECT_NEAR(got.r, col, 1.01) << p.x << "," << p.y;
            EXPECT_NEAR(got.g, row, 1.01) << p.x << "," << p.y;
        }
    }
    IMAGE texture;
};

TEST_F(Texturing, AffineIsThePlainBlendWhateverTheW)
{
    // PCTexMap is left at its start-up value here, so this also shows that affine mapping is the
    // default.
    fill(TexturedDeep);
    expectSampled(TexturedDeep, false);
}

TEST_F(Texturing, PerspectiveCorrectEqualsAffineWhenAllWAreEqual)
{
    fill(TexturedFlat);
    // Copied before the reset, since canvas::back is about to be drawn again.
    Picture affine = canvas::back;
    canvas::reset();
    initZbuffer();
    PCTexMap = true;
    fill(TexturedFlat);
    for (size_t i = 0; i < affine.pixels.size(); i++) {   // within one texel of rounding
        EXPECT_NEAR(canvas::back.pixels[i].r, affine.pixels[i].r, 1) << i;
        EXPECT_NEAR(canvas::back.pixels[i].g, affine.pixels[i].g, 1) << i;
    }
}

TEST_F(Texturing, PerspectiveCorrectDividesByWWhereTheyDiffer)
{
    PCTexMap = true;
    fill(TexturedDeep);
    expectSampled(TexturedDeep, true);
    // The affine blend gives about (64, 64) and the perspective one about (23, 46), a total
    // difference near 58. Without such a gap the check could pass in the wrong mode.
    auto [affineCol, affineRow] = expectedTexel(TexturedDeep, 5, 5, false);
    auto [col, row] = expectedTexel(TexturedDeep, 5, 5, true);
    EXPECT_GT(std::fabs(affineCol - col) + std::fabs(affineRow - row), 20) << "the case shows the difference";
    EXPECT_NEAR(canvas::back.at(5, 5).r, col, 1.01);
}

TEST_F(Texturing, TKeySwitchesBetweenTheModes)
{
    printedBy([] { keyCallback('t', 0, 0); });
    fill(TexturedDeep);
    expectSampled(TexturedDeep, true);
    canvas::reset();
    initZbuffer();
    // The second press must bring affine sampling back, so the key is a toggle and not a one-way
    // switch.
    printedBy([] { keyCallback('t', 0, 0); });
    fill(TexturedDeep);
    expectSampled(TexturedDeep, false);
}

TEST_F(Texturing, ZeroOrNonFiniteWStillSamplesInsideTheTexture)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    PCTexMap = true;
    // Zero of either sign makes 1 / w infinite, infinity makes it zero and NaN spreads through the
    // blend, so s and t may not be numbers when a texel is chosen.
    for (float w : {0.0f, -0.0f, inf, nan}) {
        Corner c[3] = {TexturedDeep[0], TexturedDeep[1], TexturedDeep[2]};
        c[1].w = w;
        // Lets each w draw afresh instead of losing to the equal depths of the previous one.
        initZbuffer();
        fill(c);
    }
    // The calls add up over the four fills, so this asks only that at least one of them drew; the
    // colours are left open.
    EXPECT_FALSE(canvas::calls.empty());
}

// Vertices far beyond the grid, infinite or not a number: the box stays on
// the grid, nothing is reported and the walk ends.
TEST_F(Raster, WildVerticesKeepTheBoxOnTheGrid)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float wild[] = {1e30f, -1e30f, 3e9f, -3e9f, inf, -inf, nan};
    std::string out = printedBy([&] {
        for (float a : wild)
            for (float b : wild) {
                // Using a and -a puts two corners on opposite sides, so the triangle may span the
                // grid instead of lying beside it.
                fill({{a, 2}, {5, b}, {-a, b}});
                fill({{a, b}, {b, a}, {10, 10}});
                int x0, y0, x1, y1;
                bbox(&x0, &y0, &x1, &y1);
                // An inverted range is a valid empty box. VirtWidth itself is allowed as the last
                // column because the grid includes both ends.
                EXPECT_TRUE(x0 > x1 || (x0 >= 0 && x1 <= VirtWidth)) << a << "," << b;
                EXPECT_TRUE(y0 > y1 || (y0 >= 0 && y1 <= VirtHeight)) << a << "," << b;
            }
    });
    EXPECT_EQ(out, "");
}

TEST_F(Raster, TriangleWhollyOffTheGridHasAnEmptyBox)
{
    struct Case {
        // The four triangles lie left of, right of, below and above the 30 x 20 grid.
        Corner c[3];
    } cases[] = {{{{-9, 1}, {-3, 1}, {-5, 6}}}, {{{40, 1}, {50, 1}, {45, 6}}},
                 {{{1, -9}, {8, -3}, {5, -2.1f}}}, {{{1, 22}, {8, 30}, {5, 25}}}};
    for (const Case& k : cases) {
        for (int i = 0; i < 3; i++) {
            Vlist.vt[i][0] = k.c[i].x;
            Vlist.vt[i][1] = k.c[i].y;
        }
        int x0, y0, x1, y1;
        bbox(&x0, &y0, &x1, &y1);
        // One inverted axis is enough, as a walk over rows and columns then visits no pixel.
        EXPECT_TRUE(x0 > x1 || y0 > y1) << x0 << " " << x1 << " " << y0 << " " << y1;
        fill(k.c);
    }
    EXPECT_TRUE(canvas::calls.empty());
}

// A 2000 x 1500 window at pixel size 1 reaches beyond the 1000 x 1000 depth
// buffer: the triangle is drawn up to column and row 999 and no further.
TEST_F(Raster, GridLargerThanTheDepthBufferIsDrawnUpToItsEdge)
{
    PixelSize = 1;
    myReshape(2000, 1500);
    canvas::reset();
    fill({{990, 990, 0, 1, 1, 1, 1}, {1400, 990, 0, 1, 1, 1, 1}, {990, 1400, 0, 1, 1, 1, 1}});
    int maxX = 0, maxY = 0;
    for (const PixelCall& p : canvas::calls) {
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_EQ(maxX, MAXPIX - 1);
    EXPECT_EQ(maxY, MAXPIX - 1);
    // The slanted edge x + y = 2390 is far beyond (999, 999), so all 10 x 10 remaining pixels are
    // covered, each drawn once.
    EXPECT_EQ(canvas::calls.size(), 100u);   // columns and rows 990 ... 999
}

// The edge functions are floats: once a product of two corner coordinates
// leaves the float range, the constant term overflows and the weights are
// not a number, so even a triangle that covers the whole grid draws nothing.
TEST_F(Raster, CornersTooFarForTheFloatEdgeFunctionsDrawNothing)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Both end columns and rows count: 31 x 21 = 651 pixels.
    const size_t wholeGrid = (size_t)(VirtWidth + 1) * (VirtHeight + 1);
    // The float limit is about 3.4e38. Corners at 1e19 give products of 1e38, which fit even when
    // two are added; at 3e19 a product is 9e38 and overflows.
    struct Case {
        Corner c[3];
        size_t drawn;
    } cases[] = {
        {{{-1e4f, -1e4f}, {1e4f, -1e4f}, {0, 1e4f}}, wholeGrid},
        {{{-1e19f, -1e19f}, {1e19f, -1e19f}, {0, 1e19f}}, wholeGrid},
        {{{-3e19f, -3e19f}, {3e19f, -3e19f}, {0, 3e19f}}, 0},
        {{{-10, -10}, {100, -10}, {0, inf}}, 0},
        {{{-inf, -inf}, {inf, -inf}, {0, inf}}, 0},
    };
    for (const Case& k : cases) {
        canvas::reset();
        // Every case uses depth 0, so old depths would hide the next triangle.
        initZbuffer();
        EXPECT_EQ(printedBy([&] { fill(k.c); }), "");
        EXPECT_EQ(drawnPixels().size(), k.drawn) << k.c[0].x << " " << k.c[2].y;
    }
}
