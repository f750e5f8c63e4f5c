// The decisions a scene may make in place of the pipeline: where a vertex
// lands, which pixel a point lands on, a pixel's weights, whether they mean
// inside, the depth test, the shaded colour, the texture coordinates and
// the texel read. Each is a function of plain numbers to plain numbers.
//
// While a StageOverrides is installed, the pipeline asks it for every
// decision it replaces, computes its own from the same inputs, draws with
// the replacement's and hands both to whoever listens. Without one (the
// default) the pipeline runs its own code, with one untaken branch a block.
#ifndef STAGES_H
#define STAGES_H

enum class Stage { Viewport, Point, Weights, Inside, Depth, Colour, Texcoord, Texel };
const int StageCount = 8;

// What a stage returns: numbers, whole numbers, or one truth value.
enum class StageResult { Numbers, Wholes, Truth };

// A stage's inputs and results, and what the history shows of its inputs:
// `contextCount` of them from `contextFirst`, under the words `context`.
struct StageShape {
    const char* name;
    int inputs, outputs;
    StageResult result;
    const char* context;
    int contextFirst, contextCount;
};

const StageShape& shapeOf(Stage stage);
// The stage called `name` ("inside"); false if there is none.
bool stageNamed(const char* name, Stage& stage);

const int MaxStageInputs = 12;

// The pipeline's own decision of `stage` for `in`: what it computes when
// nothing replaces it, with the pipeline's state (the texture mode, the
// grid) as it is now.
void ownStage(Stage stage, const double* in, double* out);

class StageOverrides {
public:
    virtual ~StageOverrides() = default;
    virtual bool replaces(Stage stage) const = 0;
    // The replacement's results for `in`, in `out` (a truth as 0 or 1).
    virtual void decide(Stage stage, const double* in, double* out) = 0;
};

// The replacements of the block being drawn, or null.
extern StageOverrides* Stages;

// Installs `stages` for its lifetime, unless the pipeline's own stages are
// held, or `stages` replaces nothing.
class Staging {
public:
    explicit Staging(StageOverrides& stages);
    ~Staging();
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

private:
    StageOverrides* before;
};

// While one lives, nothing replaces the pipeline's stages: how the picture
// with the pipeline's own is drawn to compare.
class OwnStagesOnly {
public:
    OwnStagesOnly();
    ~OwnStagesOnly();
    OwnStagesOnly(const OwnStagesOnly&) = delete;
    OwnStagesOnly& operator=(const OwnStagesOnly&) = delete;

private:
    bool before;
};

// One decision that went through a replacement: its inputs, and the
// replacement's results beside the pipeline's own. Left uninitialised
// until made: a pixel event holds room for several, and most events are
// made without any.
struct StageDecision {
    Stage stage;
    int corner;    // the viewport's vertex; -1 for a decision at the pixel
    double in[MaxStageInputs];
    double yours[3], own[3];

    // Whether the results differ: exactly for truths and whole numbers,
    // by more than one part in 100000 for numbers, which a stage written in
    // double precision rounds differently from the pipeline's floats.
    bool differs() const;
};

// Decides `stage` for `in` as the installed replacement does, or as the
// pipeline does if none replaces it; a replaced decision is added to
// `decisions` (of room `room`, counted by `count`) with both results.
void decide(Stage stage, const double* in, double* out, StageDecision* decisions, int& count, int room);

#endif
