// The pixel-history probe: what the pipeline's hooks record at the
// inspected pixel, frame by frame, and the history they leave.
#include "history.h"

PixelProbe Probe;

const char* verdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Drawn: return "drawn";
    case Verdict::Hidden: return "hidden";
    default: return "outside";
    }
}

namespace {

PixelHistory recorded;
int currentFrame = 1;

void startFrame()
{
    Probe.block = 0;
    Probe.on = currentFrame == recorded.frame;
}

}  // namespace

void recordEvent(PixelEvent event)
{
    event.block = Probe.block;
    event.frame = currentFrame;
    recorded.events.push_back(event);
}

void startProbe(int x, int y, const std::string& scene, int frame, int frames)
{
    recorded = PixelHistory();
    recorded.x = x;
    recorded.y = y;
    recorded.scene = scene;
    recorded.frame = frame;
    recorded.frames = frames;
    Probe.x = x;
    Probe.y = y;
    currentFrame = 1;
    startFrame();
}

void probeClear()
{
    if (!Probe.on) return;
    for (float& c : recorded.shown) c = 1.0f;
}

void probeSetPixel(int x, int y, float r, float g, float b)
{
    if (!Probe.on || x != Probe.x || y != Probe.y) return;
    recorded.shown[0] = r;
    recorded.shown[1] = g;
    recorded.shown[2] = b;
}

// The depth left is the buffer's value when the inspected frame is shown.
void probeSwap()
{
    if (Probe.on) {
        recorded.inDepthBuffer = Probe.x < MAXPIX && Probe.y < MAXPIX;
        if (recorded.inDepthBuffer) recorded.depth = Zbuf[Probe.x][Probe.y];
    }
    currentFrame++;
    startFrame();
}

PixelHistory finishProbe()
{
    Probe = PixelProbe();
    return recorded;
}
