// The frame recorder: a listener that walks every block of its frame in
// full, so every pixel test is counted, and draws nothing in other frames.
#include "recorder.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "libImage.h"
#include "scenario.h"
#include "shell.h"

// Builds a FrameRecord from one redraw: blockStarts appends a block's entry with its state and
// corners, walkedPart chooses which of its tests are walked, and decided adds each verdict to the
// last entry, so a block must have started before its tests arrive. recordFrame runs the redraw,
// moves the result out and fills in the scene and grid data that the listener does not set.
FrameRecorder::FrameRecorder(int frame, bool walkTriangles) : walkTriangles(walkTriangles)
{
    recorded.frame = frame;
}

static RecordedCorner cornerOf(const VLIST& list, int i)
{
    RecordedCorner c;
    std::copy(list.vc[i], list.vc[i] + 4, c.clip);
    c.pixel[0] = list.vt[i][0];
    c.pixel[1] = list.vt[i][1];
    c.depth = list.vz[i];
    std::copy(list.col[i], list.col[i] + 3, c.colour);
    std::copy(list.texst[i], list.texst[i] + 2, c.texCoord);
    c.source = list.from[i];
    return c;
}

// The state the block is drawn with is the pipeline's at its myEnd.
void FrameRecorder::blockStarts(const BlockStart& b)
{
    BlockRecord r;
    r.block = b.block;
    r.type = b.list.mode;
    memcpy(r.modelview, ModelviewMatrix, sizeof(Matrix));
    memcpy(r.projection, ProjectionMatrix, sizeof(Matrix));
    if (CurrTex) {
        r.texture = CurrTex->name;
        r.clamp = CurrTex->clamp != 0;
    }
    r.perspective = PCTexMap;
    r.source = b.list.begun;
    r.staged = Stages != nullptr;
    for (int i = 0; b.list.placedByStage && i < b.list.n; i++) r.cornersOtherwise += b.list.placed[i].differs();
    r.corners.reserve((size_t)b.list.n);
    for (int i = 0; i < b.list.n; i++) r.corners.push_back(cornerOf(b.list, i));
    if (b.list.mode == TRIANGLES) r.box = b.box;
    // Without a walk no test of a triangle reaches decided, so its count is taken from the box's
    // size; with a walk it starts at 0 and decided raises it.
    if (b.list.mode == TRIANGLES && !walkTriangles) r.tested = b.box.pixels();
    recorded.blocks.push_back(std::move(r));
}

Box FrameRecorder::walkedPart(const BlockStart& b)
{
    // Points are walked even when tests are only counted, because blockStarts sets neither their
    // count nor their box; the empty box leaves a triangle unwalked.
    return walkTriangles || b.list.mode == POINTS ? b.box : Box();
}

// A points block's box grows with the points that land on the grid.
bool FrameRecorder::decided(const PixelEvent& e)
{
    BlockRecord& r = recorded.blocks.back();
    r.tested++;
    if (e.verdict != Verdict::Outside) r.inside++;
    if (e.verdict == Verdict::Drawn) {
        r.drawn++;
        r.drawnPixels.push_back(e.x);
        r.drawnPixels.push_back(e.y);
    }
    if (e.verdict == Verdict::Hidden) r.hidden++;
    if (e.otherwise()) r.otherwise++;
    if (r.type == POINTS) {
        Box& box = r.box;
        // The count is already raised, so 1 means the first point, which replaces the default box
        // instead of being merged with it. Points (3, 5) and (1, 7) give 1, 5, 3, 7.
        box = r.tested == 1 ? Box{e.x, e.y, e.x, e.y}
                            : Box{std::min(box.xMin, e.x), std::min(box.yMin, e.y), std::max(box.xMax, e.x),
                                  std::max(box.yMax, e.y)};
    }
    return true;
}

FrameRecord recordFrame(int frame, bool walkTriangles)
{
    int frames = frameCount(CurrScenario);
    FrameRecorder recorder(frame ? frame : frames, walkTriangles);
    redrawWith(recorder);
    FrameRecord record = recorder.takeRecord();
    record.scene = sceneName(CurrScenario);
    record.frames = frames;
    record.gridWidth = VirtWidth + 1;
    record.gridHeight = VirtHeight + 1;
    return record;
}
