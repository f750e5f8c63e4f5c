// Pipeline state and the immediate-mode interface: a block of vertices is
// collected between myBegin and myEnd, transformed to virtual pixels, and
// drawn as points or handed to the triangle rasteriser.
#include "mygl.h"

#include <algorithm>
#include <cstdio>

#include "listener.h"
#include "libMath.h"
#include "messages.h"
#include "shell.h"
#include "staged_pipeline.h"

FVEC CurrColor = {0.0f, 0.0f, 0.0f, 0.0f};
float CurrTexCoord[2] = {0.0f, 0.0f};
Matrix ModelviewMatrix = {};
Matrix ProjectionMatrix = {};
VLIST Vlist;
float Zbuf[MAXPIX][MAXPIX];
long long TestedPixels = 0;
SourceLine CallSource;

VLIST::VLIST()
    : mode(POINTS), v(), vt(), vz(), vw(), vc(), col(), texst(), n(0), begun(), from(), placedByStage(false)
{
}

void myLoadIdentity()
{
    tmIden(ModelviewMatrix);
    tmIden(ProjectionMatrix);
}

void myBegin(int type)
{
    Vlist.n = 0;
    Vlist.begun = CallSource;
    if (type == POINTS || type == TRIANGLES)
        Vlist.mode = type;
    else
        message("myBegin:  unknown primtive type\n");
}

void myColor(float r, float g, float b)
{
    CurrColor[0] = r;
    CurrColor[1] = g;
    CurrColor[2] = b;
}

void myTexCoord(float s, float t)
{
    CurrTexCoord[0] = s;
    CurrTexCoord[1] = t;
}

// Vertices beyond the block's capacity are ignored.
void myVertex(float x, float y, float z)
{
    int i = Vlist.n;
    if (i >= MAXVERTS) return;
    Vlist.v[i][0] = x;
    Vlist.v[i][1] = y;
    Vlist.v[i][2] = z;
    Vlist.v[i][3] = 1.0f;
    for (int c = 0; c < 3; c++) Vlist.col[i][c] = CurrColor[c];
    Vlist.texst[i][0] = CurrTexCoord[0];
    Vlist.texst[i][1] = CurrTexCoord[1];
    Vlist.from[i] = CallSource;
    Vlist.n = i + 1;
}

// Blocks are counted where they are drawn: a myBegin that another myBegin
// follows before any myEnd starts no block of its own.
void myEnd()
{
    if (Listener) blockDrawn();
    Vlist.transform();
    if (Vlist.mode == POINTS)
        Vlist.render_points();
    else if (Vlist.mode == TRIANGLES && Vlist.n > 2)
        Vlist.render_triangle();
    else if (Listener) {
        Box none;   // a block that draws nothing is still one the listener hears of
        walkBlock(Vlist, none, none);
    }
}

void initZbuffer()
{
    if (Listener && !Listener->drawsIn(Listener->frame)) return;   // nothing will be drawn
    std::fill(&Zbuf[0][0], &Zbuf[0][0] + MAXPIX * MAXPIX, ClearDepth);
}

// Object space -> eye (modelview) -> clip (projection) -> normalised device
// coordinates (divide by w) -> virtual pixels: x and y in [-1, 1] map to
// [0, VirtWidth] and [0, VirtHeight]. No clipping: w <= 0 is used as it is.
void VLIST::transform()
{
    bool staged = Stages && Stages->replaces(Stage::Viewport);   // a local: the loop's stores cannot change it
    placedByStage = staged;
    for (int i = 0; i < n; i++) {
        float a[4], b[4];
        tmMultVec(a, ModelviewMatrix, v[i]);
        tmMultVec(b, ProjectionMatrix, a);
        const float clip[4] = {b[0], b[1], b[2], b[3]};
        float h = b[3];
        float ih = 1.0f / h;
        b[0] *= ih;
        b[1] *= ih;
        b[2] *= ih;
        vt[i][0] = (b[0] + 1.0f) * 0.5f * (float)VirtWidth;
        vt[i][1] = (b[1] + 1.0f) * 0.5f * (float)VirtHeight;
        if (staged) placeByStage(*this, i, b[0], b[1]);
        vz[i] = b[2];
        vw[i] = b[3];
        std::copy(clip, clip + 4, vc[i]);
    }
}

int pixelCoord(float f)
{
    if (!(f > -2147483648.0f && f < 2147483648.0f)) return -1;
    return (int)f;
}

// The points of a block a listener walks: each on the grid is one pixel
// test, drawn unless the listener holds it back; each off the grid is
// reported as ever.
static void walkPoints(const VLIST& list, const Box& part)
{
    for (int i = 0; i < list.n; i++) {
        int x = pixelCoord(list.vt[i][0] + 0.5f), y = pixelCoord(list.vt[i][1] + 0.5f);
        PixelEvent event;
        if (Stages) stagedPoint(list, i, x, y, event);
        const float* c = list.col[i];
        if (!onGrid(x, y)) SetPixel(x, y, c[0], c[1], c[2]);
        if (!onGrid(x, y) || !part.contains(x, y)) continue;
        event = withDecisions(pixelTest(POINTS, x, y), event);
        event.position[0] = list.vt[i][0];
        event.position[1] = list.vt[i][1];
        event.lines[0] = list.from[i];
        std::copy(c, c + 3, event.colour);
        if (Listener->decided(event)) SetPixel(x, y, c[0], c[1], c[2]);
    }
}

// Points are rounded to the nearest virtual pixel; they are neither
// depth-tested nor textured.
void VLIST::render_points()
{
    Box part;
    if (Listener && walkBlock(*this, Box{0, 0, VirtWidth, VirtHeight}, part)) {
        walkPoints(*this, part);
        return;
    }
    for (int i = 0; i < n; i++) {
        int x = pixelCoord(vt[i][0] + 0.5f), y = pixelCoord(vt[i][1] + 0.5f);
        if (Stages) {
            PixelEvent decided;
            stagedPoint(*this, i, x, y, decided);
        }
        SetPixel(x, y, col[i][0], col[i][1], col[i][2]);
    }
}
