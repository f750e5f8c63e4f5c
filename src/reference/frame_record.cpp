// Records a frame by listening to a silent redraw of the current scene: the
// shell's state is what the keys left, so the redraw makes the decisions the
// shown frame made.
#include "frame_record.h"

#include "frame_listener.h"
#include "messages.h"
#include "scenario.h"
#include "shell.h"

namespace {

class Recorder : public FrameListener {
public:
    explicit Recorder(RecordedFrame& kept) : kept(kept) {}

    void block(const VLIST& list, const IMAGE* texture, bool perspective) override
    {
        RecordedBlock b;
        b.number = (int)current.blocks.size() + 1;
        b.list = list;
        b.texture = texture;
        b.perspective = perspective;
        current.blocks.push_back(b);
    }

    void pixelSet(int x, int y) override
    {
        if (x < current.owner.width && y < current.owner.height)
            current.owner.at(x, y) = (int)current.blocks.size();
    }

    void frameCleared() override
    {
        current.blocks.clear();
        current.owner.reset(VirtWidth + 1, VirtHeight + 1);
    }

    void frameShown() override
    {
        if (++shown != kept.frame) return;
        kept.blocks = current.blocks;
        kept.owner = current.owner;
        kept.picture = screenFramebuffer().shownVirtual();
    }

private:
    RecordedFrame& kept;
    RecordedFrame current;
    int shown = 0;
};

}  // namespace

RecordedFrame recordFrame(int frame)
{
    RecordedFrame kept;
    kept.frames = isAnimation(CurrScenario) ? AnimationFrames : 1;
    kept.frame = frame ? frame : kept.frames;
    Recorder recorder(kept);
    QuietMessages quiet;
    Listener = &recorder;
    displayCallback();
    Listener = nullptr;
    return kept;
}
