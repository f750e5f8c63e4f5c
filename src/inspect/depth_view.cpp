// The depth buffer as grey virtual pixels. The range is taken over the
// depths present, not over [-1, 1], so that a scene whose depths lie close
// together still shows them apart.
#include "depth_view.h"

#include <cmath>
#include <cstdio>

#include "mygl.h"
#include "screen.h"
#include "shell.h"

namespace {

const float Never[3] = {0.75f, 0.85f, 1.0f};   // pale blue: never written
const float Darkest = 0.1f, Lightest = 0.9f;

bool written(float d)
{
    return d != ClearDepth;
}

}  // namespace

DepthPicture captureDepth()
{
    DepthPicture p;
    p.width = VirtWidth + 1;
    p.height = VirtHeight + 1;
    p.depth.assign((size_t)p.width * p.height, ClearDepth);
    for (int y = 0; y < p.height && y < MAXPIX; y++)
        for (int x = 0; x < p.width && x < MAXPIX; x++) {
            float d = Zbuf[x][y];
            p.depth[(size_t)y * p.width + x] = d;
            if (!written(d) || !std::isfinite(d)) continue;
            if (!p.any || d < p.nearest) p.nearest = d;
            if (!p.any || d > p.farthest) p.farthest = d;
            p.any = true;
        }
    return p;
}

// A depth of minus infinity (the one that can pass the test) is the
// darkest; not-a-number never passes it.
void depthColour(const DepthPicture& p, float d, float rgb[3])
{
    if (!written(d)) {
        for (int c = 0; c < 3; c++) rgb[c] = Never[c];
        return;
    }
    float grey = 0.5f;
    if (!std::isfinite(d))
        grey = d < 0 ? Darkest : Lightest;
    else if (p.farthest > p.nearest)
        grey = Darkest + (Lightest - Darkest) * ((d - p.nearest) / (p.farthest - p.nearest));
    for (int c = 0; c < 3; c++) rgb[c] = grey;
}

std::string depthRangeNumber(float d)
{
    char text[32];
    snprintf(text, sizeof text, "%.4g", d);
    return text;
}

std::string depthRangeText(const DepthPicture& p)
{
    const std::string never = "; pale blue: never written\n";
    if (!p.any) return "depth view: no depth written yet" + never;
    if (p.farthest == p.nearest)
        return "depth view: every depth written is " + depthRangeNumber(p.nearest) + " (grey)" + never;
    return "depth view: nearer is darker, " + depthRangeNumber(p.nearest) + " (dark) ... " +
           depthRangeNumber(p.farthest) + " (light)" + never;
}

void drawDepthPicture(const DepthPicture& p)
{
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++) {
            float rgb[3];
            depthColour(p, p.at(x, y), rgb);
            setpixel(x, y, rgb[0], rgb[1], rgb[2]);
        }
}
