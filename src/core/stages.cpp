// The pipeline's own stages as functions of plain numbers, each computed
// with the same float operations, in the same order, as the rasteriser and
// the transform compute it, so that a replacement that returns what they
// return draws the same picture.
#include "stages.h"

#include <cmath>
#include <cstring>

#include "libImage.h"
#include "mygl.h"
#include "shell.h"

StageOverrides* Stages = nullptr;

namespace {

// Read when a Staging is constructed, not by decide().
bool ownOnly = false;

// The rows must follow the order of enum Stage, since shapeOf() and stageNamed() convert between
// index and stage. No row may exceed MaxStageInputs inputs or 3 outputs, the room a StageDecision
// has.
const StageShape Shapes[StageCount] = {
    {"viewport", 4, 2, StageResult::Numbers, "device x, y", 0, 2},
    {"point", 2, 2, StageResult::Wholes, "at", 0, 2},
    {"weights", 8, 3, StageResult::Numbers, "pixel", 0, 2},
    {"inside", 3, 1, StageResult::Truth, "weights", 0, 3},
    {"depth", 2, 1, StageResult::Truth, "depth, buffer", 0, 2},
    {"colour", 12, 3, StageResult::Numbers, "weights", 0, 3},
    {"texcoord", 12, 2, StageResult::Numbers, "weights", 0, 3},
    {"texel", 5, 2, StageResult::Wholes, "s, t", 0, 2},
};

// Inputs travel as doubles but are narrowed before any arithmetic, so that the rounding is that of
// float.
float in32(const double* in, int i)
{
    return (float)in[i];
}

void ownWeights(const double* in, double* out)
{
    float x = in32(in, 0), y = in32(in, 1);
    float ax = in32(in, 2), ay = in32(in, 3), bx = in32(in, 4), by = in32(in, 5), cx = in32(in, 6),
          cy = in32(in, 7);
    // Row k holds the three coefficients of weight k, a linear function of x and y. The third
    // point passed to iline is the corner opposite the edge.
    float e[3][3];
    iline(bx, by, cx, cy, ax, ay, &e[0][0], &e[0][1], &e[0][2]);   // alpha: zero on edge b c
    iline(cx, cy, ax, ay, bx, by, &e[1][0], &e[1][1], &e[1][2]);   // beta
    iline(ax, ay, bx, by, cx, cy, &e[2][0], &e[2][1], &e[2][2]);   // gamma
    for (int k = 0; k < 3; k++) out[k] = x * e[k][0] + y * e[k][1] + e[k][2];
}

// The sum runs left to right; another grouping could round differently.
float blend(float a, float b, float c, float at0, float at1, float at2)
{
    return a * at0 + b * at1 + c * at2;
}

// (s, t, w) of three corners after the weights, affine or through 1/w.
void ownTexcoord(const double* in, double* out)
{
    float a = in32(in, 0), b = in32(in, 1), c = in32(in, 2);
    float s[3], t[3], w[3];
    for (int k = 0; k < 3; k++) {
        s[k] = in32(in, 3 + 3 * k);
        t[k] = in32(in, 4 + 3 * k);
        w[k] = in32(in, 5 + 3 * k);
    }
    if (!PCTexMap) {
        out[0] = blend(a, b, c, s[0], s[1], s[2]);
        out[1] = blend(a, b, c, t[0], t[1], t[2]);
        return;
    }
    // s / w and 1 / w are linear on the screen where s is not, so both are blended and then
    // divided. Halfway between s = 0, w = 1 and s = 1, w = 3, the blended 1 / w is 2/3, dw is 1.5
    // and s is 1/6 * 1.5 = 0.25, where the affine branch gives 0.5.
    float dw = 1.0f / (a / w[0] + b / w[1] + c / w[2]);
    out[0] = (a * s[0] / w[0] + b * s[1] / w[1] + c * s[2] / w[2]) * dw;
    out[1] = (a * t[0] / w[0] + b * t[1] / w[1] + c * t[2] / w[2]) * dw;
}

}  // namespace

const StageShape& shapeOf(Stage stage)
{
    return Shapes[(int)stage];
}

bool stageNamed(const char* name, Stage& stage)
{
    // The match is exact, case included; `stage` is left alone when no name fits.
    for (int i = 0; i < StageCount; i++)
        if (strcmp(Shapes[i].name, name) == 0) {
            stage = (Stage)i;
            return true;
        }
    return false;
}

void ownStage(Stage stage, const double* in, double* out)
{
    switch (stage) {
    case Stage::Viewport:
        // Maps -1 ... 1 to 0 ... the grid's size: with a width of 30, device x 0 lands at 15 and 1
        // at 30.
        out[0] = (in32(in, 0) + 1.0f) * 0.5f * in32(in, 2);
        out[1] = (in32(in, 1) + 1.0f) * 0.5f * in32(in, 3);
        return;
    case Stage::Point:
        out[0] = pixelCoord(in32(in, 0) + 0.5f);
        out[1] = pixelCoord(in32(in, 1) + 0.5f);
        return;
    case Stage::Weights: return ownWeights(in, out);
    // A weight of 0 counts as inside, so pixels exactly on an edge are covered. Not a number fails
    // the test.
    case Stage::Inside: out[0] = in32(in, 0) >= 0 && in32(in, 1) >= 0 && in32(in, 2) >= 0; return;
    // Strictly less: at equal depth the pixel already in the buffer stays.
    case Stage::Depth: out[0] = in32(in, 0) < in32(in, 1); return;
    case Stage::Colour:
        // Channel k is read at 3 + k, 6 + k and 9 + k, one value from each corner.
        for (int k = 0; k < 3; k++)
            out[k] = blend(in32(in, 0), in32(in, 1), in32(in, 2), in32(in, 3 + k), in32(in, 6 + k), in32(in, 9 + k));
        return;
    case Stage::Texcoord: return ownTexcoord(in, out);
    case Stage::Texel: {
        int column, row;
        texelOf(in32(in, 0), in32(in, 1), (int)in[2], (int)in[3], in[4] != 0, column, row);
        out[0] = column;
        out[1] = row;
        return;
    }
    }
}

bool StageDecision::differs() const
{
    const StageShape& shape = shapeOf(stage);
    for (int k = 0; k < shape.outputs; k++) {
        double a = yours[k], b = own[k];
        // Infinities are compared exactly, because their difference or the scale would make the
        // tolerance test meaningless.
        if (shape.result != StageResult::Numbers || std::isinf(a) || std::isinf(b)) {
            if (a != b) return true;
            continue;
        }
        // The scale is at least 1, so values near 0 are compared to within 0.00001, while values
        // near 100 may differ by 0.001.
        double scale = std::fmax(1.0, std::fmax(std::fabs(a), std::fabs(b)));
        // Written as a negation so that not a number on either side counts as a difference.
        if (!(std::fabs(a - b) <= 1e-5 * scale)) return true;
    }
    return false;
}

void decide(Stage stage, const double* in, double* out, StageDecision* decisions, int& count, int room)
{
    if (!Stages || !Stages->replaces(stage)) return ownStage(stage, in, out);
    Stages->decide(stage, in, out);
    // A full list drops only the record; the replacement's result in `out` still stands.
    if (count >= room) return;
    StageDecision& d = decisions[count++];
    d.stage = stage;
    d.corner = -1;
    const StageShape& shape = shapeOf(stage);
    std::copy(in, in + shape.inputs, d.in);
    std::copy(out, out + shape.outputs, d.yours);
    // Computed for comparison only, into the record and not into `out`.
    ownStage(stage, in, d.own);
}

// The previous pointer is saved even when nothing is installed, so the destructor can restore it
// unconditionally. Lifetimes must nest, or an outdated pointer would come back.
Staging::Staging(StageOverrides& stages) : before(Stages)
{
    bool any = false;
    for (int i = 0; i < StageCount; i++) any = any || stages.replaces((Stage)i);
    if (any && !ownOnly) Stages = &stages;
}

Staging::~Staging()
{
    Stages = before;
}

// Saving the earlier value lets these nest: the end of an inner one does not release the outer.
OwnStagesOnly::OwnStagesOnly() : before(ownOnly)
{
    ownOnly = true;
}

OwnStagesOnly::~OwnStagesOnly()
{
    ownOnly = before;
}
