// Triangle rasteriser: every integer pixel of the triangle's box is tested
// against three normalised edge functions (the barycentric weights), depth
// tested, and coloured from the vertex colours or the bound texture.
#include <algorithm>
#include <cmath>

#include "libImage.h"
#include "mygl.h"
#include "shell.h"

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

Corners corners(const float (*attr)[4], int c)
{
    return {attr[0][c], attr[1][c], attr[2][c]};
}

Corners corners(const float (*attr)[2], int c)
{
    return {attr[0][c], attr[1][c], attr[2][c]};
}

}  // namespace

void VLIST::render_triangle()
{
    int x_min, y_min, x_max, y_max;
    bbox(&x_min, &y_min, &x_max, &y_max);
    // The depth buffer ends at MAXPIX - 1; a larger grid is drawn up to there.
    x_max = std::min(x_max, MAXPIX - 1);
    y_max = std::min(y_max, MAXPIX - 1);

    float a01, b01, c01, a12, b12, c12, a20, b20, c20;
    iline(vt[0][0], vt[0][1], vt[1][0], vt[1][1], vt[2][0], vt[2][1], &a01, &b01, &c01);
    iline(vt[1][0], vt[1][1], vt[2][0], vt[2][1], vt[0][0], vt[0][1], &a12, &b12, &c12);
    iline(vt[2][0], vt[2][1], vt[0][0], vt[0][1], vt[1][0], vt[1][1], &a20, &b20, &c20);

    const Corners red = corners(col, 0), green = corners(col, 1), blue = corners(col, 2);
    const Corners s = corners(texst, 0), t = corners(texst, 1);
    const Corners z = {vz[0], vz[1], vz[2]};
    const IMAGE* tex = CurrTex;
    const bool perspective = PCTexMap;

    for (int y = y_min; y <= y_max; y++) {
        for (int x = x_min; x <= x_max; x++) {
            float gamma = x * a01 + y * b01 + c01;
            float alpha = x * a12 + y * b12 + c12;
            float beta = x * a20 + y * b20 + c20;
            if (!(alpha >= 0) || !(beta >= 0) || !(gamma >= 0)) continue;

            float depth = z.blend(alpha, beta, gamma);
            if (!(depth < Zbuf[x][y])) continue;

            float r, g, b;
            if (tex) {
                float ss, tt;
                if (perspective) {
                    float dw = 1.0f / (alpha / vw[0] + beta / vw[1] + gamma / vw[2]);
                    ss = s.blendPerspective(alpha, beta, gamma, vw, dw);
                    tt = t.blendPerspective(alpha, beta, gamma, vw, dw);
                } else {
                    ss = s.blend(alpha, beta, gamma);
                    tt = t.blend(alpha, beta, gamma);
                }
                getTexel(tex, ss, tt, r, g, b);
            } else {
                r = red.blend(alpha, beta, gamma);
                g = green.blend(alpha, beta, gamma);
                b = blue.blend(alpha, beta, gamma);
            }
            SetPixel(x, y, r, g, b);
            Zbuf[x][y] = depth;
        }
    }
}
