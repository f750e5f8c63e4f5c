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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "json_text.h"
#include "libImage.h"
#include "mygl.h"
#include "screen_colour.h"

const char* differenceName(Difference d)
{
    static const char* const Names[DifferenceKinds] = {"same", "colour", "only_pixelpipe", "only_gl"};
    return Names[(int)d];
}

const char* causeName(Cause c)
{
    static const char* const Names[CauseKinds] = {"sample_point", "perspective",    "fill_rule",
                                                  "rounding",     "clipping",       "depth_tie",
                                                  "texel_boundary", "buffer_edge", "unexplained"};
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

// What the evidence of the blocks at one pixel shows, and the JSON of the
// first of each kind found.
struct Evidence {
    bool clipped = false;         // the pixel itself lies beyond what GL keeps
    bool onEdge = false, nearEdge = false;
    bool cornerClipped = false;   // a block there has a corner GL clips
    bool depthTie = false, texelEdge = false;
    std::string clippedJson, edgeJson, nearJson, tieJson, texelJson, cornerJson;
};

void note(bool& found, std::string& json, const std::string& what)
{
    if (!found) json = what;
    found = true;
}

// The pixel pixelpipe rounds a point to on one axis: half a pixel on, then
// toward zero. What no int holds lies off every grid.
int pointPixel(float v)
{
    float rounded = v + 0.5f;
    return (rounded > -1e9f && rounded < 1e9f) ? (int)rounded : -1;
}

// Within one of GL's sub-pixel steps of halfway between pixel centres,
// where GL snaps it onto the halfway mark.
bool halfway(float v, double snap)
{
    return std::fabs(v - std::floor(v) - 0.5) < snap;
}

// A point halfway between pixel centres on an axis may land on either side.
bool pointTieAt(const RecordedCorner& c, int x, int y, double snap)
{
    int px = pointPixel(c.pixel[0]), py = pointPixel(c.pixel[1]);
    bool tieX = halfway(c.pixel[0], snap), tieY = halfway(c.pixel[1], snap);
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

std::string cornerJson(const BlockRecord& b, const RecordedCorner& c)
{
    return jsonOpen("block", std::to_string(b.block)) + jsonField("corner_w", jsonNumber(c.clip[3])) +
           jsonField("corner_depth", jsonNumber(c.depth)) + "}";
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
        const RecordedCorner& c = b.corners[(size_t)k];
        if (clippedCorner(c)) note(e.clipped, e.clippedJson, cornerJson(b, c));
        if (outsideDepthRange(c.depth)) note(e.cornerClipped, e.cornerJson, cornerJson(b, c));
    }
}

// GL interpolates a texture coordinate to within a few of its float steps:
// one that close to a texel edge may fall on either side of it.
const float TexelEdgeTolerance = 1.0f / 65536;

// The coordinate pixelpipe addresses its texel with on one axis, and
// whether a hair either side of it addresses another texel.
bool onTexelEdge(const IMAGE* image, float s, float t)
{
    int column, row;
    texelPosition(image, s, t, column, row);
    for (int side = -1; side <= 1; side += 2)
        for (int axis = 0; axis < 2; axis++) {
            float st[2] = {s, t};
            st[axis] += side * TexelEdgeTolerance * std::fmax(1.0f, std::fabs(st[axis]));
            int c2, r2;
            texelPosition(image, st[0], st[1], c2, r2);
            if (c2 != column || r2 != row) return true;
        }
    return false;
}

void weighTexel(const BlockRecord& b, const PixelTest& t, Evidence& e)
{
    const IMAGE* image = t.textured ? find_image(b.texture.c_str()) : nullptr;
    if (!image || !image->data || !onTexelEdge(image, t.texCoord[0], t.texCoord[1])) return;
    const int size[2] = {image->xsize, image->ysize};
    note(e.texelEdge, e.texelJson,
         jsonOpen("block", std::to_string(b.block)) + jsonField("tex_coord", jsonList(t.texCoord, 2)) +
             jsonField("texture_size", jsonList(size, 2)) + jsonField("clamp", jsonTruth(b.clamp)) +
             jsonField("tolerance", jsonNumber(TexelEdgeTolerance)) + "}");
}

// One pixel test of a triangle: its weights and depth at the pixel.
void weighTest(const BlockRecord& b, const PixelTest& t, bool reachedInGl, double snap, Evidence& e)
{
    bool inside = t.verdict != Verdict::Outside;
    if (inside || reachedInGl) weighCorners(b, e);
    if (inside && outsideDepthRange(t.depth))
        note(e.clipped, e.clippedJson, jsonOpen("block", std::to_string(b.block)) + jsonField("depth", jsonNumber(t.depth)) + "}");
    double nearest = INFINITY, deepest = 0;
    for (int k = 0; k < 3; k++) {
        if (inside && t.weights[k] == 0.0f)
            note(e.onEdge, e.edgeJson,
                 jsonOpen("block", std::to_string(b.block)) + jsonField("weights", jsonList(t.weights, 3)) + "}");
        double distance = t.weights[k] * altitude(b, k);   // signed, in virtual pixels
        nearest = std::fmin(nearest, std::fabs(distance));
        deepest = std::fmin(deepest, distance);
    }
    if (nearest < snap && deepest > -snap)
        note(e.nearEdge, e.nearJson,
             jsonOpen("block", std::to_string(b.block)) + jsonField("edge_distance", jsonNumber(nearest)) +
                 jsonField("step", jsonNumber(snap)) + "}");
    if (inside || reachedInGl) weighTexel(b, t, e);
}

void weighPoints(const BlockRecord& b, bool reachedInGl, int x, int y, double snap, Evidence& e)
{
    for (const RecordedCorner& c : b.corners) {
        bool here = pointPixel(c.pixel[0]) == x && pointPixel(c.pixel[1]) == y;
        if ((reachedInGl || here) && (clippedCorner(c) || outsideDepthRange(c.depth)))
            note(e.clipped, e.clippedJson, cornerJson(b, c));
        if (pointTieAt(c, x, y, snap))
            note(e.nearEdge, e.nearJson,
                 jsonOpen("block", std::to_string(b.block)) + jsonField("point", jsonList(c.pixel, 2)) + "}");
    }
}

// Two triangles whose depths at the pixel lie closer than the two
// pipelines' depth interpolations, each rounding by about a millionth, can
// tell apart (two triangles of one plane, say): which one wins is a matter
// of rounding.
const float DepthTieTolerance = 1.0f / (1 << 18);

void weighDepths(const PixelTest* first, const PixelTest* last, Evidence& e)
{
    for (const PixelTest* a = first; a != last; a++)
        for (const PixelTest* b = a + 1; b != last; b++) {
            if (a->block == b->block || a->verdict == Verdict::Outside || b->verdict == Verdict::Outside) continue;
            if (!(std::fabs(a->depth - b->depth) <= DepthTieTolerance)) continue;
            const int blocks[2] = {a->block, b->block};
            const float depths[2] = {a->depth, b->depth};
            note(e.depthTie, e.tieJson,
                 jsonOpen("blocks", jsonList(blocks, 2)) + jsonField("depths", jsonList(depths, 2)) +
                     jsonField("tolerance", jsonNumber(DepthTieTolerance)) + "}");
            return;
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
            weighPoints(b, reachedInGl(b), x, y, snap, e);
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
    weighDepths(tests.first, tests.second, e);
    return e;
}

const BlockRecord* blockNumbered(const ComparedFrame& frame, int block)
{
    for (const BlockRecord& b : frame.record.blocks)
        if (b.block == block) return &b;
    return nullptr;
}

// pixelpipe's depth buffer ends at MAXPIX - 1 on each axis and its
// triangles with it; GL's covers the whole grid.
bool pastDepthBuffer(const ComparedFrame& frame, const Replays& gl, int x, int y)
{
    if (x < MAXPIX && y < MAXPIX) return false;
    const BlockRecord* b = blockNumbered(frame, gl.natural.owner.at(x, y));
    return b && b->type == TRIANGLES;
}

bool hasPicture(const GlPicture& gl)
{
    return !gl.picture.rgb.empty();
}

// A difference of one colour step at most is rounding. Beyond that the
// switches are tried in order: the sampling point names the cause where
// it leaves GL exact, or within one colour step (rounding then a lesser
// second cause) once the interpolation is switched too; pixelpipe's
// interpolation where it makes GL exact; GL drawing unclipped where it has
// something to clip; failing all that, the interpolation where it leaves
// one step. Clipping is tried only where GL has something
// to clip: drawn unclipped, GL's depths change by rounding, which can flip
// a depth fight anywhere.
// The evidence is weighed only where it is asked for: most pixels need none.
typedef std::function<const Evidence&()> LazyEvidence;

bool causeBySwitch(const ComparedFrame& frame, const Replays& gl, const LazyEvidence& evidence, int x, int y,
                   DifferingPixel& p)
{
    auto clips = [&] { return evidence().clipped || evidence().cornerClipped; };
    bool nearWithBoth = agreesButForRounding(frame, gl.interpolation, x, y);
    if (agreesButForRounding(frame, gl.natural, x, y)) {
        p.cause = Cause::Rounding;
    } else if (agrees(frame, gl.samplePoint, x, y) && agrees(frame, gl.interpolation, x, y)) {
        p.cause = Cause::SamplePoint;
    } else if (nearWithBoth && agreesButForRounding(frame, gl.samplePoint, x, y)) {
        p.cause = Cause::SamplePoint;
        p.alsoRounding = true;
    } else if (agrees(frame, gl.interpolation, x, y)) {
        p.cause = Cause::Perspective;
    } else if (hasPicture(gl.unclipped) && agrees(frame, gl.unclipped, x, y) && clips()) {
        p.cause = Cause::Clipping;
    } else if (nearWithBoth) {
        p.cause = Cause::Perspective;
        p.alsoRounding = true;
    } else {
        return false;
    }
    return true;
}

void causeAt(const ComparedFrame& frame, const Replays& gl, int subpixelBits, int x, int y, DifferingPixel& p)
{
    if (pastDepthBuffer(frame, gl, x, y)) {
        p.cause = Cause::BufferEdge;
        p.evidence = jsonOpen("depth_buffer_ends_at", std::to_string(MAXPIX - 1)) + "}";
        return;
    }
    Evidence e;
    bool weighed = false;
    LazyEvidence evidence = [&]() -> const Evidence& {
        if (!weighed) e = evidenceAt(frame, gl, subpixelBits, x, y);
        weighed = true;
        return e;
    };
    // A texel edge crossed in GL's own perspective-correct interpolation is
    // no difference of interpolation when pixelpipe's is perspective-correct too.
    const BlockRecord* b = blockNumbered(frame, p.block);
    bool sameMapping = b && b->perspective && !b->texture.empty();
    if (sameMapping && !agrees(frame, gl.samplePoint, x, y) && evidence().texelEdge) {
        p.cause = Cause::TexelBoundary;
        p.evidence = e.texelJson;
        return;
    }
    if (causeBySwitch(frame, gl, evidence, x, y, p)) {
        if (p.cause == Cause::Clipping) p.evidence = e.clipped ? e.clippedJson : e.cornerJson;
        return;
    }
    evidence();
    struct Found {
        bool found;
        Cause cause;
        const std::string& json;
    };
    const Found order[] = {{e.clipped, Cause::Clipping, e.clippedJson},    {e.depthTie, Cause::DepthTie, e.tieJson},
                           {e.onEdge, Cause::FillRule, e.edgeJson},        {e.texelEdge, Cause::TexelBoundary, e.texelJson},
                           {e.nearEdge, Cause::Rounding, e.nearJson},   {e.cornerClipped, Cause::Clipping, e.cornerJson}};
    for (const Found& f : order)
        if (f.found) {
            p.cause = f.cause;
            p.evidence = f.json;
            return;
        }
    p.cause = Cause::Unexplained;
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
    if (p.kind != Difference::Same) causeAt(frame, gl, subpixelBits, x, y, p);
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

namespace {

unsigned char* pixelOf(RgbImage& picture, int x, int y)
{
    return &picture.rgb[((size_t)(picture.height - 1 - y) * picture.width + x) * 3];
}

// pixelpipe's picture in greys from 96 to 224 by lightness, which keeps it
// readable under the marks.
RgbImage greyed(const ComparedFrame& frame)
{
    RgbImage out = frame.picture;
    for (size_t i = 0; i + 2 < out.rgb.size(); i += 3) {
        unsigned char* p = &out.rgb[i];
        unsigned char grey = fadedGrey(p);
        for (int c = 0; c < 3; c++) p[c] = grey;
    }
    return out;
}

void mark(RgbImage& picture, int x, int y, const unsigned char* colour)
{
    std::copy(colour, colour + 3, pixelOf(picture, x, y));
}

// Told apart by people who do not see every colour (Okabe and Ito's
// palette), then magenta for what nothing explains.
const unsigned char CauseColours[CauseKinds][3] = {
    {0, 114, 178},  {230, 159, 0}, {0, 158, 115}, {240, 228, 66}, {213, 94, 0},
    {204, 121, 167}, {86, 180, 233}, {0, 0, 0},    {255, 0, 255}};
const char* const CauseColourNames[CauseKinds] = {"blue",          "orange",   "green", "yellow",
                                                  "vermilion",     "purple",   "sky blue", "black",
                                                  "magenta"};

}  // namespace

RgbImage differencePicture(const ComparedFrame& frame, const GlPicture& gl)
{
    static const unsigned char Marks[DifferenceKinds][3] = {
        {0, 0, 0}, {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};
    RgbImage out = greyed(frame);
    for (int y = 0; y < frame.rows(); y++)
        for (int x = 0; x < frame.columns(); x++) {
            Difference kind = differenceAt(frame, gl, x, y);
            if (kind != Difference::Same) mark(out, x, y, Marks[(int)kind]);
        }
    return out;
}

const unsigned char* causeColour(Cause c)
{
    return CauseColours[(int)c];
}

RgbImage causePicture(const ComparedFrame& frame, const Comparison& c)
{
    RgbImage out = greyed(frame);
    for (const DifferingPixel& p : c.pixels) mark(out, p.x, p.y, causeColour(p.cause));
    return out;
}

std::string causeLegend()
{
    std::string text;
    for (int k = 0; k < CauseKinds; k++) {
        const unsigned char* c = CauseColours[k];
        text += std::string(k ? ", " : "") + causeName((Cause)k) + " " + CauseColourNames[k] + " (" +
                std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
    }
    return text;
}
