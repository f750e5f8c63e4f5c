// The listener of a redraw, and the words for a pixel test's verdict.
#include "listener.h"

#include <algorithm>

// Holds the installed listener, moves its frame and block counters, and builds the records it is
// handed from the pipeline's current state; apart from installing and removing, these calls use
// Listener unchecked, so callers test it first.
FrameListener* Listener = nullptr;

Box Box::within(const Box& other) const
{
    // Disjoint boxes come out empty: x 0 ... 3 within 5 ... 9 gives 5 ... 3.
    return {std::max(xMin, other.xMin), std::max(yMin, other.yMin), std::min(xMax, other.xMax),
            std::min(yMax, other.yMax)};
}

bool walkBlock(const VLIST& list, const Box& box, Box& part)
{
    const BlockStart start = {Listener->frame, Listener->block, list, box};
    part = Box();
    // True with an empty part makes the caller walk nothing; false would draw the block in full.
    if (!Listener->drawsIn(start.frame)) return true;
    Listener->blockStarts(start);
    if (!Listener->walks(start)) return false;
    part = Listener->walkedPart(start).within(box);
    return true;
}

PixelEvent pixelTest(int type, int x, int y)
{
    PixelEvent event;
    event.x = x;
    event.y = y;
    event.type = type;
    event.block = Listener->block;
    event.frame = Listener->frame;
    event.source = Vlist.begun;
    std::copy(Vlist.from, Vlist.from + 3, event.lines);
    return event;
}

void blockDrawn()
{
    Listener->block++;
}

bool frameEnds()
{
    // Called before the counters move, so the listener still sees the frame that ended.
    bool shown = Listener->swapped();
    Listener->frame++;
    Listener->block = 0;
    return shown;
}

Listening::Listening(FrameListener& listener) : before(Listener)
{
    listener.frame = 1;
    listener.block = 0;
    Listener = &listener;
}

Listening::~Listening()
{
    Listener = before;
}

const char* verdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Drawn: return "drawn";
    case Verdict::Hidden: return "hidden";
    default: return "outside";
    }
}

bool PixelEvent::otherwise() const
{
    // Decisions with a corner index placed a vertex, so they don't count here.
    for (int i = 0; i < decisionCount; i++)
        if (decisions[i].corner < 0 && decisions[i].differs()) return true;
    return false;
}
