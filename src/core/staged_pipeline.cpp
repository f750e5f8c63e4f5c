// One pixel at a time, in the order the rasteriser walks: row by row from
// the bottom, each row left to right. A scene's stages are called here, so
// speed is theirs to spend; the pipeline's own path stays as it is.
#include "staged_pipeline.h"

#include <algorithm>

#include "libImage.h"
#include "shell.h"

namespace {

// A whole-number result as an int; -1 (off the grid) where no int holds it.
int whole(double value)
{
    // Fractions are cut toward zero, so 2.9 gives 2. Not a number fails both comparisons and gives
    // -1 as well; casting it, or a value out of range, would be undefined.
    return value > -2147483648.0 && value < 2147483648.0 ? (int)value : -1;
}

// Appends to the event's own list, so a pixel's decisions stand in the order they were taken,
// after those of its corners.
void decideFor(PixelEvent& event, Stage stage, const double* in, double* out)
{
    decide(stage, in, out, event.decisions, event.decisionCount, MaxEventDecisions);
}

// The decisions that placed the corners of the block's first `corners`
// vertices.
void placedCorners(const VLIST& list, int first, int corners, PixelEvent& event)
{
    // placeByStage fills the list's placed decisions; without this flag they must not be read.
    if (!list.placedByStage) return;
    for (int i = first; i < first + corners && event.decisionCount < MaxEventDecisions; i++)
        event.decisions[event.decisionCount++] = list.placed[i];
}

// Without a listener only the position and type are filled in here. The callers append at
// decisionCount without resetting it, so a new event must start with none.
PixelEvent testAt(int type, int x, int y)
{
    if (Listener) return pixelTest(type, x, y);
    PixelEvent event;
    event.x = x;
    event.y = y;
    event.type = type;
    return event;
}

// Texture coordinates, the texel and its colour.
void textureAt(const VLIST& list, const float* w, PixelEvent& e)
{
    const IMAGE* tex = CurrTex;
    e.textured = true;
    e.perspective = PCTexMap;
    e.hasTexels = tex->data != nullptr;
    e.clamp = tex->clamp != 0;
    // Inputs are the three weights, then s, t and w of each corner: corner 1 sits at 6, 7 and 8.
    double in[MaxStageInputs] = {w[0], w[1], w[2]}, out[3];
    for (int k = 0; k < 3; k++) {
        in[3 + 3 * k] = list.texst[k][0];
        in[4 + 3 * k] = list.texst[k][1];
        in[5 + 3 * k] = list.vw[k];
    }
    decideFor(e, Stage::Texcoord, in, out);
    e.texCoord[0] = (float)out[0];
    e.texCoord[1] = (float)out[1];
    // Without image data the texel stage is not asked: getTexel supplies the colour, and the
    // event's texel is not set here.
    if (!e.hasTexels) {
        getTexel(tex, 0, 0, e.colour[0], e.colour[1], e.colour[2]);
        return;
    }
    double texel[5] = {e.texCoord[0], e.texCoord[1], (double)tex->xsize, (double)tex->ysize, e.clamp ? 1.0 : 0.0};
    decideFor(e, Stage::Texel, texel, out);
    // A replacement may name a texel outside the image, so it is brought to the nearest edge
    // before the read: with 64 columns, 70 reads column 63 and -1 reads column 0.
    e.texel[0] = std::max(0, std::min(whole(out[0]), tex->xsize - 1));
    e.texel[1] = std::max(0, std::min(whole(out[1]), tex->ysize - 1));
    texelColour(tex, e.texel[0], e.texel[1], e.colour[0], e.colour[1], e.colour[2]);
}

void colourAt(const VLIST& list, const float* w, PixelEvent& e)
{
    // Three weights, then the colour of each corner: corner 1 sits at 6, 7 and 8.
    double in[MaxStageInputs] = {w[0], w[1], w[2]}, out[3];
    for (int k = 0; k < 3; k++)
        for (int c = 0; c < 3; c++) in[3 + 3 * k + c] = list.col[k][c];
    decideFor(e, Stage::Colour, in, out);
    for (int c = 0; c < 3; c++) e.colour[c] = (float)out[c];
}

// Pixel (x, y) of the triangle, every decision through decide().
PixelEvent stagedPixel(const VLIST& list, int x, int y)
{
    PixelEvent e = testAt(TRIANGLES, x, y);
    placedCorners(list, 0, 3, e);
    for (int i = 0; i < 3; i++) {
        const float corner[4] = {list.vt[i][0], list.vt[i][1], list.vz[i], list.vw[i]};
        std::copy(corner, corner + 4, e.corners[i]);
    }
    // The pixel comes first, then the corners' positions in pairs at 2, 4 and 6, the order
    // ownWeights reads them in.
    double in[MaxStageInputs] = {(double)x, (double)y}, out[3];
    for (int i = 0; i < 3; i++) {
        in[2 + 2 * i] = list.vt[i][0];
        in[3 + 2 * i] = list.vt[i][1];
    }
    decideFor(e, Stage::Weights, in, out);
    float* w = e.weights;
    // The weights are narrowed to float before anything uses them, so the inside test, the depth
    // and the shading all work from the same values, in the precision of the pipeline's own.
    for (int k = 0; k < 3; k++) w[k] = (float)out[k];
    double weights[3] = {w[0], w[1], w[2]};
    decideFor(e, Stage::Inside, weights, out);
    e.verdict = Verdict::Outside;
    // An outside pixel ends here, with no depth, buffer depth or colour computed for it.
    if (!out[0]) return e;
    e.depth = w[0] * list.vz[0] + w[1] * list.vz[1] + w[2] * list.vz[2];
    e.bufferDepth = Zbuf[x][y];
    double depth[2] = {e.depth, e.bufferDepth};
    decideFor(e, Stage::Depth, depth, out);
    e.verdict = out[0] ? Verdict::Drawn : Verdict::Hidden;
    // A hidden pixel is shaded too, so its event tells which colour it would have had.
    if (CurrTex)
        textureAt(list, w, e);
    else
        colourAt(list, w, e);
    return e;
}

}  // namespace

void placeByStage(VLIST& list, int i, float x, float y)
{
    double in[4] = {x, y, (double)VirtWidth, (double)VirtHeight}, out[2];
    int count = 0;
    // With room for one, a replaced viewport stage leaves its decision in placed[i]. If the stage
    // is not replaced, nothing is recorded and the local count is dropped. The corner is set
    // afterwards because decide() writes -1 there.
    decide(Stage::Viewport, in, out, &list.placed[i], count, 1);
    list.placed[i].corner = i;
    list.vt[i][0] = (float)out[0];
    list.vt[i][1] = (float)out[1];
}

void stagedPoint(const VLIST& list, int i, int& x, int& y, PixelEvent& event)
{
    // Starts the list afresh, so an event reused for the next vertex does not carry the decisions
    // of the last.
    event.decisionCount = 0;
    placedCorners(list, i, 1, event);
    double in[2] = {list.vt[i][0], list.vt[i][1]}, out[2];
    decideFor(event, Stage::Point, in, out);
    x = whole(out[0]);
    y = whole(out[1]);
}

// Everything but the decisions stays as in the caller's test, which is passed by value and not
// changed.
PixelEvent withDecisions(PixelEvent test, const PixelEvent& decided)
{
    test.decisionCount = decided.decisionCount;
    std::copy(decided.decisions, decided.decisions + decided.decisionCount, test.decisions);
    return test;
}

void renderStagedTriangle(const VLIST& list, const Box& box)
{
    Box walkedPart;
    // walkedPart is used only when walkBlock accepts the block; otherwise the whole box is drawn
    // and decided() is not called. The box must lie within the depth buffer, which stagedPixel
    // reads unchecked.
    bool walked = Listener && walkBlock(list, box, walkedPart);
    const Box& part = walked ? walkedPart : box;
    for (int y = part.yMin; y <= part.yMax; y++)
        for (int x = part.xMin; x <= part.xMax; x++) {
            PixelEvent e = stagedPixel(list, x, y);
            // A refused pixel is neither drawn nor written to the depth buffer, so later tests
            // there see the old depth.
            if (walked && !Listener->decided(e)) continue;
            if (e.verdict != Verdict::Drawn) continue;
            SetPixel(x, y, e.colour[0], e.colour[1], e.colour[2]);
            Zbuf[x][y] = e.depth;
        }
}
