// Triangle rasteriser: every integer pixel of the triangle's box is tested
// against three normalised edge functions (the barycentric weights), depth
// tested, and coloured from the vertex colours or the bound texture.
//
// The rule for one pixel, which everything below computes:
//
//   for each pixel (x, y) of bbox(), clipped to the grid and the depth buffer:
//       gamma = e01(x, y), alpha = e12(x, y), beta = e20(x, y)  // iline()
//       if alpha < 0 or beta < 0 or gamma < 0: skip             // outside
//       z = alpha z0 + beta z1 + gamma z2
//       if not (z < Zbuf[x][y]): skip                           // hidden
//       colour = alpha c0 + beta c1 + gamma c2          // or, textured, the
//                texel at (s, t) blended so (or through 1/w: perspective)
//       SetPixel(x, y, colour); Zbuf[x][y] = z
//
// For speed, each row is walked in runs of a few pixels. A run's weights,
// depths and colours or texture coordinates are computed first, each in a
// loop of fixed length without branches or calls, which the compiler turns
// into vector instructions; then the run's pixels are tested and drawn one
// by one, left to right. Each value comes from the same float operations in
// the same order as when one pixel is handled at a time, so the picture is
// the same.
#include <algorithm>
#include <cmath>

#include "listener.h"
#include "libImage.h"
#include "mygl.h"
#include "shell.h"
#include "staged_pipeline.h"

// Clamps the box to the grid, then pins the far ends so that a box lying
// wholly beyond the grid stays empty yet every bound fits in an int: a huge
// or infinite vertex can neither overflow the conversion nor make the walk
// run over billions of pixels.
void bbox(int* x_min, int* y_min, int* x_max, int* y_max)
{
    float xmin = 1e20f, ymin = 1e20f, xmax = -1e20f, ymax = -1e20f;
    for (int i = 0; i < 3; i++) {
        float x = Vlist.vt[i][0], y = Vlist.vt[i][1];
        if (x < xmin) xmin = x;
        if (x > xmax) xmax = x;
        if (y < ymin) ymin = y;
        if (y > ymax) ymax = y;
    }
    if (xmin < 0) xmin = 0;
    if (xmax > VirtWidth) xmax = (float)VirtWidth;
    if (ymin < 0) ymin = 0;
    if (ymax > VirtHeight) ymax = (float)VirtHeight;

    xmin = std::min(xmin, (float)VirtWidth + 1.0f);
    ymin = std::min(ymin, (float)VirtHeight + 1.0f);
    xmax = std::max(xmax, -2.0f);   // (int)(-2 + 0.5) is -1: still empty
    ymax = std::max(ymax, -2.0f);
    if (std::isnan(xmin) || std::isnan(xmax) || std::isnan(ymin) || std::isnan(ymax)) {
        *x_min = *y_min = 0;
        *x_max = *y_max = -1;
        return;
    }
    *x_min = (int)xmin;
    *y_min = (int)ymin;
    *x_max = (int)(xmax + 0.5f);
    *y_max = (int)(ymax + 0.5f);
}

// a x + b y + c is zero on the line through (x0, y0) and (x1, y1). Dividing
// by its value at the opposite vertex (x2, y2) makes it 1 there and turns it
// into that vertex's barycentric weight, positive inside the triangle
// whichever way the vertices wind.
void iline(float x0, float y0, float x1, float y1, float x2, float y2,
           float* aa, float* bb, float* cc)
{
    float a = y1 - y0;
    float b = x0 - x1;
    float c = x1 * y0 - x0 * y1;
    float k = 1.0f / (a * x2 + b * y2 + c);
    *aa = a * k;
    *bb = b * k;
    *cc = c * k;
}

namespace {

const int Run = 8;   // pixels of a row computed together

// The run helpers are called by the run loop and by the one-pixel
// recomputation a listener gets; inlined into the loop, they become its vector code, as they
// do when the loop is their only caller.
#define RUN_HELPER inline __attribute__((always_inline))

// One vertex attribute (s, t, r, ...) at the three corners.
struct Corners {
    float at0, at1, at2;

    float blend(float alpha, float beta, float gamma) const
    {
        return alpha * at0 + beta * at1 + gamma * at2;
    }

    // Attributes are linear in screen space only after division by w, so
    // blend a/w and 1/w and divide: (sum w_i a_i / w_i) / (sum w_i / w_i).
    float blendPerspective(float alpha, float beta, float gamma,
                           const float* w, float dw) const
    {
        return (alpha * at0 / w[0] + beta * at1 / w[1] + gamma * at2 / w[2]) * dw;
    }
};

// Component c of the first three rows of a per-vertex array (col, texst).
template <int Width>
Corners corners(const float (*attr)[Width], int c)
{
    return {attr[0][c], attr[1][c], attr[2][c]};
}

// The edge function a x + b y + c of iline.
struct Edge {
    float a, b, c;
};

// What every pixel of one triangle shares.
struct Triangle {
    Edge e01, e12, e20;   // give gamma, alpha and beta
    Corners z, red, green, blue, s, t;
    float w[3];
    const IMAGE* tex;
    bool perspective;
};

// A run of pixels: their weights, whether each is inside, its depth, and its
// colour (r, g, b) or texture coordinates (s, t in the first two rows).
struct RunValues {
    float alpha[Run], beta[Run], gamma[Run];
    int inside[Run];
    float depth[Run];
    float attr[3][Run];
};

// Weights of pixels x0 ... x0 + Run - 1 of row y; returns whether any is
// inside. Pixels past the end of the box are weighed too but never drawn.
RUN_HELPER bool weigh(const Triangle& tri, int x0, int y, RunValues& run)
{
    int any = 0;
    for (int i = 0; i < Run; i++) {
        float x = (float)(x0 + i);
        run.gamma[i] = x * tri.e01.a + y * tri.e01.b + tri.e01.c;
        run.alpha[i] = x * tri.e12.a + y * tri.e12.b + tri.e12.c;
        run.beta[i] = x * tri.e20.a + y * tri.e20.b + tri.e20.c;
        run.inside[i] = (run.alpha[i] >= 0) & (run.beta[i] >= 0) & (run.gamma[i] >= 0);
        any |= run.inside[i];
    }
    return any;
}

RUN_HELPER void blend(const Corners& at, const RunValues& run, float* out)
{
    for (int i = 0; i < Run; i++) out[i] = at.blend(run.alpha[i], run.beta[i], run.gamma[i]);
}

RUN_HELPER void blendPerspective(const Triangle& tri, RunValues& run)
{
    const float* w = tri.w;
    for (int i = 0; i < Run; i++) {
        float alpha = run.alpha[i], beta = run.beta[i], gamma = run.gamma[i];
        float dw = 1.0f / (alpha / w[0] + beta / w[1] + gamma / w[2]);
        run.attr[0][i] = tri.s.blendPerspective(alpha, beta, gamma, w, dw);
        run.attr[1][i] = tri.t.blendPerspective(alpha, beta, gamma, w, dw);
    }
}

// Colours or texture coordinates of the whole run.
RUN_HELPER void shade(const Triangle& tri, RunValues& run)
{
    if (!tri.tex) {
        blend(tri.red, run, run.attr[0]);
        blend(tri.green, run, run.attr[1]);
        blend(tri.blue, run, run.attr[2]);
    } else if (tri.perspective) {
        blendPerspective(tri, run);
    } else {
        blend(tri.s, run, run.attr[0]);
        blend(tri.t, run, run.attr[1]);
    }
}

// The run's first `count` pixels that are inside and nearer than the depth
// buffer, in order, coloured by `colour(i, r, g, b)`.
template <typename Colour>
void drawPassing(const RunValues& run, int x0, int count, int y, Colour colour)
{
    for (int i = 0; i < count; i++) {
        if (!run.inside[i]) continue;
        int x = x0 + i;
        float& nearest = Zbuf[x][y];
        if (!(run.depth[i] < nearest)) continue;
        float r, g, b;
        colour(i, r, g, b);
        SetPixel(x, y, r, g, b);
        nearest = run.depth[i];
    }
}

// The run of row y that starts at x0; its first `count` pixels lie in the box.
void drawRun(const Triangle& tri, int x0, int count, int y)
{
    RunValues run;
    if (!weigh(tri, x0, y, run)) return;
    blend(tri.z, run, run.depth);
    shade(tri, run);
    if (tri.tex) {
        drawPassing(run, x0, count, y, [&](int i, float& r, float& g, float& b) {
            getTexel(tri.tex, run.attr[0][i], run.attr[1][i], r, g, b);
        });
    } else {
        drawPassing(run, x0, count, y, [&](int i, float& r, float& g, float& b) {
            r = run.attr[0][i];
            g = run.attr[1][i];
            b = run.attr[2][i];
        });
    }
}

Edge edge(float x0, float y0, float x1, float y1, float x2, float y2)
{
    Edge e;
    iline(x0, y0, x1, y1, x2, y2, &e.a, &e.b, &e.c);
    return e;
}

// What every pixel of the triangle of `list`'s first three vertices shares.
Triangle triangleOf(const VLIST& list)
{
    const auto& vt = list.vt;
    return {edge(vt[0][0], vt[0][1], vt[1][0], vt[1][1], vt[2][0], vt[2][1]),
            edge(vt[1][0], vt[1][1], vt[2][0], vt[2][1], vt[0][0], vt[0][1]),
            edge(vt[2][0], vt[2][1], vt[0][0], vt[0][1], vt[1][0], vt[1][1]),
            {list.vz[0], list.vz[1], list.vz[2]}, corners(list.col, 0), corners(list.col, 1),
            corners(list.col, 2), corners(list.texst, 0), corners(list.texst, 1),
            {list.vw[0], list.vw[1], list.vw[2]}, CurrTex, PCTexMap};
}

// Pixel (x, y) of the triangle's box, computed as drawRun computes it, by a
// run that starts there, and tested as drawPassing tests it. Kept apart from
// the drawing code, which runs whether or not anything listens.
__attribute__((noinline, cold)) PixelEvent pixelEvent(const Triangle& tri, const VLIST& list, int x, int y)
{
    RunValues run;
    weigh(tri, x, y, run);
    blend(tri.z, run, run.depth);
    shade(tri, run);

    PixelEvent event = pixelTest(TRIANGLES, x, y);
    for (int i = 0; i < 3; i++) {
        const float corner[4] = {list.vt[i][0], list.vt[i][1], list.vz[i], list.vw[i]};
        std::copy(corner, corner + 4, event.corners[i]);
    }
    event.weights[0] = run.alpha[0];
    event.weights[1] = run.beta[0];
    event.weights[2] = run.gamma[0];
    event.depth = run.depth[0];
    event.bufferDepth = Zbuf[x][y];
    event.verdict = !run.inside[0]                   ? Verdict::Outside
                    : run.depth[0] < event.bufferDepth ? Verdict::Drawn
                                                       : Verdict::Hidden;
    float* colour = event.colour;
    if (tri.tex) {
        event.textured = true;
        event.perspective = tri.perspective;
        event.texCoord[0] = run.attr[0][0];
        event.texCoord[1] = run.attr[1][0];
        event.hasTexels = tri.tex->data != nullptr;
        event.clamp = tri.tex->clamp != 0;
        float s = event.texCoord[0], t = event.texCoord[1];
        if (event.hasTexels) texelPosition(tri.tex, s, t, event.texel[0], event.texel[1]);
        getTexel(tri.tex, s, t, colour[0], colour[1], colour[2]);
    } else {
        for (int c = 0; c < 3; c++) colour[c] = run.attr[c][0];
    }
    return event;
}

// The part of the box a listener walks, pixel by pixel in the order of the
// runs: row by row from the bottom, each row left to right.
void walkTriangle(const Triangle& tri, const VLIST& list, const Box& part)
{
    for (int y = part.yMin; y <= part.yMax; y++)
        for (int x = part.xMin; x <= part.xMax; x++) {
            PixelEvent event = pixelEvent(tri, list, x, y);
            if (!Listener->decided(event) || event.verdict != Verdict::Drawn) continue;
            SetPixel(x, y, event.colour[0], event.colour[1], event.colour[2]);
            Zbuf[x][y] = event.depth;
        }
}

}  // namespace

void VLIST::render_triangle()
{
    int x_min, y_min, x_max, y_max;
    bbox(&x_min, &y_min, &x_max, &y_max);
    // The depth buffer ends at MAXPIX - 1; a larger grid is drawn up to there.
    x_max = std::min(x_max, MAXPIX - 1);
    y_max = std::min(y_max, MAXPIX - 1);

    if (x_max >= x_min && y_max >= y_min) TestedPixels += (long long)(x_max - x_min + 1) * (y_max - y_min + 1);
    if (Stages) return renderStagedTriangle(*this, Box{x_min, y_min, x_max, y_max});
    const Triangle tri = triangleOf(*this);
    Box part;
    if (Listener && walkBlock(*this, Box{x_min, y_min, x_max, y_max}, part)) {
        walkTriangle(tri, *this, part);
        return;
    }
    for (int y = y_min; y <= y_max; y++)
        for (int x0 = x_min; x0 <= x_max; x0 += Run)
            drawRun(tri, x0, std::min(Run, x_max - x0 + 1), y);
}
