// A differing pixel's cause is the first of pixelpipe's conventions that,
// switched on in the replay, makes GL agree there and keeps it agreeing as
// the next is switched on too:
//
//   sample_point  GL samples where pixelpipe does (integer coordinates);
//   perspective   and interpolates colours and texture coordinates as
//                 pixelpipe does;
//   rounding      with both, the colours are within 1/255.
//
// Where no switch explains it, the pixelpipe rasteriser's own values at the
// pixel, for every block that reached it there or in GL, are the evidence:
//
//   clipping      a corner with w <= 0, or the pixel's depth outside the
//                 near ... far range [-1, 1), which GL clips (or, at 1,
//                 never draws over its cleared buffer) and pixelpipe draws;
//                 failing the two below, a corner beyond that range, whose
//                 clipped edge GL computes in its own precision;
//   fill_rule     a weight of exactly 0: the pixel centre lies on an edge,
//                 which pixelpipe always draws and GL only on a top or left
//                 edge, once for two triangles that share it;
//   rounding      the pixel centre within one of GL's sub-pixel steps of an
//                 edge (GL snaps corners to 1/2^bits of a pixel first), or a
//                 point exactly halfway between two pixel centres, which
//                 pixelpipe rounds up and GL's point rule rounds its own way.
//
// Anything else is unexplained, and reported as such.
#include "comparison.h"

#include <cmath>
#include <cstdlib>

const char* differenceName(Difference d)
{
    static const char* const Names[DifferenceKinds] = {"same", "colour", "only_pixelpipe", "only_gl"};
    return Names[(int)d];
}

const char* causeName(Cause c)
{
    static const char* const Names[CauseKinds] = {"sample_point", "perspective", "fill_rule",
                                                  "rounding",     "clipping",    "unexplained"};
    return Names[(int)c];
}

const unsigned char* colourAt(const RgbImage& picture, int x, int y)
{
    return picture.at(x, picture.height - 1 - y);
}

namespace {

bool sameColour(const unsigned char* a, const unsigned char* b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

bool withinOneStep(const unsigned char* a, const unsigned char* b)
{
    for (int c = 0; c < 3; c++)
        if (std::abs(a[c] - b[c]) > 1) return false;
    return true;
}

Difference differenceAt(const ComparedFrame& frame, const GlPicture& gl, int x, int y)
{
    if (sameColour(colourAt(frame.picture, x, y), colourAt(gl.picture, x, y))) return Difference::Same;
    bool inPixelpipe = frame.owner.at(x, y) != 0, inGl = gl.owner.at(x, y) != 0;
    if (inPixelpipe && !inGl) return Difference::OnlyPixelpipe;
    if (inGl && !inPixelpipe) return Difference::OnlyGl;
    return Difference::Colour;
}

bool agrees(const ComparedFrame& frame, const GlPicture& gl, int x, int y)
{
    return sameColour(colourAt(frame.picture, x, y), colourAt(gl.picture, x, y));
}

bool agreesButForRounding(const ComparedFrame& frame, const GlPicture& gl, int x, int y)
{
    bool bothDrawn = (frame.owner.at(x, y) != 0) == (gl.owner.at(x, y) != 0);
    return bothDrawn && withinOneStep(colourAt(frame.picture, x, y), colourAt(gl.picture, x, y));
}

// What the evidence of the blocks at one pixel shows.
struct Evidence {
    bool clipped = false;         // the pixel itself lies beyond what GL keeps
    bool onEdge = false, nearEdge = false;
    bool cornerClipped = false;   // a block there has a corner GL clips
};

// The pixel pixelpipe rounds a point to on one axis: half a pixel on, then
// toward zero. What no int holds lies off every grid.
int pointPixel(float v)
{
    float rounded = v + 0.5f;
    return (rounded > -1e9f && rounded < 1e9f) ? (int)rounded : -1;
}

bool halfway(float v)
{
    return v - std::floor(v) == 0.5f;
}

// A point halfway between pixel centres on an axis may land on either side.
bool pointTieAt(const RecordedCorner& c, int x, int y)
{
    int px = pointPixel(c.pixel[0]), py = pointPixel(c.pixel[1]);
    bool tieX = halfway(c.pixel[0]), tieY = halfway(c.pixel[1]);
    if (!tieX && !tieY) return false;
    return (x == px || (tieX && x == px - 1)) && (y == py || (tieY && y == py - 1));
}

// GL clips what lies beyond the near and far planes, and a depth of exactly
// 1 never passes GL_LESS against the cleared buffer, which holds 1 (the far
// plane) where pixelpipe's holds 1e37.
bool outsideDepthRange(float depth)
{
    return !(depth >= -1.0f && depth < 1.0f);
}

bool clippedCorner(const RecordedCorner& c)
{
    return !(c.clip[3] > 0);
}

// Distance from corner k to the line through the other two, in virtual pixels.
double altitude(const BlockRecord& b, int k)
{
    const float* p = b.corners[(size_t)k].pixel;
    const float* a = b.corners[(size_t)(k + 1) % 3].pixel;
    const float* c = b.corners[(size_t)(k + 2) % 3].pixel;
    double ex = c[0] - a[0], ey = c[1] - a[1];
    double length = std::hypot(ex, ey);
    return length > 0 ? std::fabs(ex * (p[1] - a[1]) - ey * (p[0] - a[0])) / length : 0;
}

// The corners of a triangle that reached the pixel, in pixelpipe or in GL.
void weighCorners(const BlockRecord& b, Evidence& e)
{
    for (int k = 0; k < 3; k++) {
        if (clippedCorner(b.corners[(size_t)k])) e.clipped = true;
        if (outsideDepthRange(b.corners[(size_t)k].depth)) e.cornerClipped = true;
    }
}

// One pixel test of a triangle: its weights and depth at the pixel.
void weighTest(const BlockRecord& b, const PixelTest& t, bool reachedInGl, double snap, Evidence& e)
{
    bool inside = t.verdict != Verdict::Outside;
    if (inside || reachedInGl) weighCorners(b, e);
    if (inside && outsideDepthRange(t.depth)) e.clipped = true;
    double nearest = INFINITY, deepest = 0;
    for (int k = 0; k < 3; k++) {
        if (inside && t.weights[k] == 0.0f) e.onEdge = true;
        double distance = t.weights[k] * altitude(b, k);   // signed, in virtual pixels
        nearest = std::fmin(nearest, std::fabs(distance));
        deepest = std::fmin(deepest, distance);
    }
    if (nearest < snap && deepest > -snap) e.nearEdge = true;
}

void weighPoints(const BlockRecord& b, bool reachedInGl, int x, int y, Evidence& e)
{
    for (const RecordedCorner& c : b.corners) {
        bool here = pointPixel(c.pixel[0]) == x && pointPixel(c.pixel[1]) == y;
        if ((reachedInGl || here) && (clippedCorner(c) || outsideDepthRange(c.depth))) e.clipped = true;
        if (pointTieAt(c, x, y)) e.nearEdge = true;
    }
}

Evidence evidenceAt(const ComparedFrame& frame, const Replays& gl, int subpixelBits, int x, int y)
{
    Evidence e;
    double snap = std::ldexp(1.0, -subpixelBits);
    int glBlocks[2] = {gl.natural.owner.at(x, y), gl.interpolation.owner.at(x, y)};
    auto reachedInGl = [&](const BlockRecord& b) { return b.block == glBlocks[0] || b.block == glBlocks[1]; };
    auto tests = frame.testsAt(x, y);
    for (const BlockRecord& b : frame.record.blocks) {
        if (b.type == POINTS) {
            weighPoints(b, reachedInGl(b), x, y, e);
            continue;
        }
        if (b.corners.size() < 3) continue;
        bool tested = false;
        for (const PixelTest* t = tests.first; t != tests.second; t++) {
            if (t->block != b.block) continue;
            weighTest(b, *t, reachedInGl(b), snap, e);
            tested = true;
        }
        if (!tested && reachedInGl(b)) weighCorners(b, e);
    }
    return e;
}

Cause causeAt(const ComparedFrame& frame, const Replays& gl, int subpixelBits, int x, int y)
{
    if (agrees(frame, gl.samplePoint, x, y) && agrees(frame, gl.interpolation, x, y)) return Cause::SamplePoint;
    if (agrees(frame, gl.interpolation, x, y)) return Cause::Perspective;
    if (agreesButForRounding(frame, gl.interpolation, x, y)) return Cause::Rounding;
    Evidence e = evidenceAt(frame, gl, subpixelBits, x, y);
    if (e.clipped) return Cause::Clipping;
    if (e.onEdge) return Cause::FillRule;
    if (e.nearEdge) return Cause::Rounding;
    if (e.cornerClipped) return Cause::Clipping;
    return Cause::Unexplained;
}

}  // namespace

DifferingPixel comparePixel(const ComparedFrame& frame, const Replays& gl, int subpixelBits, int x, int y)
{
    DifferingPixel p;
    p.x = x;
    p.y = y;
    p.kind = differenceAt(frame, gl.natural, x, y);
    const unsigned char* mine = colourAt(frame.picture, x, y);
    const unsigned char* theirs = colourAt(gl.natural.picture, x, y);
    for (int c = 0; c < 3; c++) p.pixelpipe[c] = mine[c], p.gl[c] = theirs[c];
    p.glBlock = gl.natural.owner.at(x, y);
    p.block = frame.owner.at(x, y) ? frame.owner.at(x, y) : p.glBlock;
    if (p.kind != Difference::Same) p.cause = causeAt(frame, gl, subpixelBits, x, y);
    return p;
}

Comparison compare(const ComparedFrame& frame, const Replays& gl, int subpixelBits)
{
    Comparison result;
    for (int y = 0; y < frame.rows(); y++)
        for (int x = 0; x < frame.columns(); x++) {
            Difference kind = differenceAt(frame, gl.natural, x, y);
            result.counts[(int)kind]++;
            if (kind == Difference::Same) continue;
            DifferingPixel p = comparePixel(frame, gl, subpixelBits, x, y);
            result.causes[(int)p.cause]++;
            result.pixels.push_back(p);
        }
    return result;
}

RgbImage differencePicture(const ComparedFrame& frame, const GlPicture& gl)
{
    static const unsigned char Marks[DifferenceKinds][3] = {
        {0, 0, 0}, {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};
    RgbImage out = frame.picture;
    for (int y = 0; y < frame.rows(); y++)
        for (int x = 0; x < frame.columns(); x++) {
            unsigned char* p = &out.rgb[((size_t)(out.height - 1 - y) * out.width + x) * 3];
            Difference kind = differenceAt(frame, gl, x, y);
            if (kind != Difference::Same) {
                for (int c = 0; c < 3; c++) p[c] = Marks[(int)kind][c];
                continue;
            }
            // A grey from 96 to 224 by the pixel's lightness keeps the picture readable.
            int light = (p[0] * 30 + p[1] * 59 + p[2] * 11) / 100;
            for (int c = 0; c < 3; c++) p[c] = (unsigned char)(96 + light / 2);
        }
    return out;
}
