// The frame recorder, told also of every pixel set and every pixel test,
// lets the screen calls through, so the framebuffer shows the recorded frame
// as the window showed it.
#include "frame_record.h"

#include <algorithm>
#include <utility>

#include "scenario.h"
#include "shell.h"

namespace {

class ComparingRecorder : public FrameRecorder {
public:
    ComparingRecorder(int frame, ComparedFrame& kept) : FrameRecorder(frame, true), target(frame), kept(kept) {}

    bool decided(const PixelEvent& e) override
    {
        PixelTest t;
        t.x = e.x;
        t.y = e.y;
        t.block = e.block;
        t.verdict = e.verdict;
        std::copy(e.weights, e.weights + 3, t.weights);
        t.depth = e.depth;
        t.textured = e.textured && e.hasTexels;
        std::copy(e.texCoord, e.texCoord + 2, t.texCoord);
        kept.tests.push_back(t);
        return FrameRecorder::decided(e);
    }

    bool pixelSet(int x, int y, const float*) override
    {
        if (frame == target && x < kept.owner.width && y < kept.owner.height) kept.owner.at(x, y) = block;
        return true;
    }

    bool cleared() override
    {
        if (frame == target) kept.owner.reset(VirtWidth + 1, VirtHeight + 1);
        return true;
    }

    bool gridDrawn() override { return true; }
    bool swapped() override { return true; }

private:
    int target;
    ComparedFrame& kept;
};

}  // namespace

ComparedFrame recordComparedFrame(int frame)
{
    ComparedFrame kept;
    int frames = frameCount(CurrScenario);
    int target = frame ? frame : frames;
    ComparingRecorder recorder(target, kept);
    Framebuffer& framebuffer = screenFramebuffer();
    int first = framebuffer.swaps() + 1;
    // The front end's own listener (the page keeps frames to show) hears
    // nothing of this redraw, and is back once it is done.
    auto frontEnds = std::move(framebuffer.onSwap);
    framebuffer.onSwap = [&](const Framebuffer& f) {
        if (f.swaps() - first + 1 == target) kept.picture = f.shownVirtual();
    };
    redrawWith(recorder);
    framebuffer.onSwap = std::move(frontEnds);
    kept.record = recorder.record();
    kept.record.scene = sceneName(CurrScenario);
    kept.record.frames = frames;
    kept.record.gridWidth = VirtWidth + 1;
    kept.record.gridHeight = VirtHeight + 1;
    std::stable_sort(kept.tests.begin(), kept.tests.end(), pixelOrder);
    return kept;
}
