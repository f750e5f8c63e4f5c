// The web page's program: the shell drawn into the framebuffer screen, each
// swapped frame put on the page's canvas.
//
// A browser shows nothing until a callback returns, but an animation swaps
// its 40 frames inside one display callback. The frames are therefore kept
// as they are swapped and shown one per browser frame afterwards. Keys and
// clicks that arrive while frames are still to be shown wait, as they wait
// in the window's event queue while the animation runs, and are handled
// together once the last frame is on the page, before the frame they ask for.
#include <dirent.h>
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "framebuffer.h"
#include "keys.h"
#include "quoted.h"
#include "recorder.h"
#include "screen.h"
#include "shell.h"
#include "stepping.h"
#include "window_size.h"

namespace {

struct PageEvent {
    enum Kind { Key, Click, StepTo } kind;
    unsigned char key;
    int x, y;   // a click's canvas pixel; a step's block and test
};

const int MaxSide = 1280;   // every kept frame of an animation is a full picture

std::deque<RgbImage> unshownFrames;
std::deque<PageEvent> waitingEvents;
std::vector<unsigned char> rgba;
FrameRecord timeline;   // of the frame on the page, as the strip shows it

EM_JS(void, putOnCanvas, (const unsigned char* pixels, int width, int height), {
    pixelpipePage.show(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height);
});

EM_JS(void, timelineChanged, (), {
    if (window.pixelpipeTimeline) pixelpipeTimeline.changed();
});

void showNextFrame()
{
    const RgbImage& frame = unshownFrames.front();
    size_t count = (size_t)frame.width * frame.height;
    rgba.resize(count * 4);
    for (size_t i = 0; i < count; i++) {
        rgba[4 * i] = frame.rgb[3 * i];
        rgba[4 * i + 1] = frame.rgb[3 * i + 1];
        rgba[4 * i + 2] = frame.rgb[3 * i + 2];
        rgba[4 * i + 3] = 255;
    }
    putOnCanvas(rgba.data(), frame.width, frame.height);
    unshownFrames.pop_front();
}

void handleWaitingEvents()
{
    while (!waitingEvents.empty()) {
        PageEvent event = waitingEvents.front();
        waitingEvents.pop_front();
        if (event.kind == PageEvent::Click) {
            clickCallback(event.x, event.y);
        } else if (event.kind == PageEvent::StepTo) {
            stepTo(event.x, event.y);
            ScreenRedisplay();
        } else {
            keyCallback(event.key, 0, 0);
        }
    }
    drawAskedFrame();
    if (!unshownFrames.empty()) showNextFrame();
    timelineChanged();
}

void arrive(PageEvent event)
{
    waitingEvents.push_back(event);
    if (unshownFrames.empty()) handleWaitingEvents();
}

// Without the packed texture files, scenes g and h show what a missing
// texture gives.
void removePackedTextures()
{
    DIR* folder = opendir("/");
    if (!folder) return;
    while (const dirent* entry = readdir(folder)) {
        std::string name = "/" + std::string(entry->d_name);
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ppm") == 0) unlink(name.c_str());
    }
    closedir(folder);
}

// The page's parameters, or one line naming the one that is wrong and the
// end of the program. An empty parameter is one not given.
void takePageParameters(const std::string& size, const std::string& textures, int& width, int& height)
{
    if (!size.empty() && !parseWindowSize(size, MaxSide, width, height)) {
        fprintf(stderr, "window size %s is not WIDTHxHEIGHT with sides 1 ... %d\n", quoted(size).c_str(), MaxSide);
        exit(1);
    }
    if (!textures.empty() && textures != "yes" && textures != "no") {
        fprintf(stderr, "textures %s is not yes or no\n", quoted(textures).c_str());
        exit(1);
    }
    if (textures == "no") removePackedTextures();
}

}  // namespace

// The page calls these. An exit ('q', or a bad parameter) comes back to it as an
// exception, which ends its calls.
extern "C" {

// Start-up with the page parameters size ("WIDTHxHEIGHT", else 600 x 400)
// and textures ("yes" or "no"), each given with its length in bytes, so that
// a zero byte inside one is seen.
EMSCRIPTEN_KEEPALIVE void pageStart(const char* size, int sizeLength, const char* textures, int texturesLength)
{
    int width = RealWidth, height = RealHeight;
    takePageParameters(std::string(size, (size_t)sizeLength), std::string(textures, (size_t)texturesLength), width,
                       height);
    Workbench = true;
    screenFramebuffer().onSwap = [](const Framebuffer& framebuffer) {
        unshownFrames.push_back(framebuffer.shown());
    };
    startFramebufferScreen(width, height);
    if (!unshownFrames.empty()) showNextFrame();
}

// One browser frame: the next kept frame, or else what has been waiting.
// The last frame of an animation thus stays on the page for at least one
// browser frame before the next key changes it.
EMSCRIPTEN_KEEPALIVE void pageFrame()
{
    if (!unshownFrames.empty())
        showNextFrame();
    else if (!waitingEvents.empty())
        handleWaitingEvents();
}

EMSCRIPTEN_KEEPALIVE void pageKey(int key)
{
    arrive({PageEvent::Key, (unsigned char)key, 0, 0});
}

EMSCRIPTEN_KEEPALIVE void pageClick(int canvasX, int canvasY)
{
    arrive({PageEvent::Click, 0, canvasX, canvasY});
}

// The step cursor to the end of block `block` (test -1) or after `test`
// of its pixel tests, as the timeline strip and its slider ask.
EMSCRIPTEN_KEEPALIVE void pageStepTo(int block, int test)
{
    arrive({PageEvent::StepTo, 0, block, test});
}

EMSCRIPTEN_KEEPALIVE void pageHelp()
{
    printHelp();
}

EMSCRIPTEN_KEEPALIVE void pageStepHelp()
{
    printWorkbenchHelp();
}

// The frame's blocks and the cursor, for the timeline strip, as JSON:
// {"grid": [columns, rows], "pixelSize", "blocks": [{"block", "type",
// "tested", "inside", "drawn", "hidden"}], "step": {"on", "block", "test",
// "depth"}}.
EMSCRIPTEN_KEEPALIVE const char* pageTimeline()
{
    static std::string text;
    timeline = recordFrame(0);
    char part[200];
    snprintf(part, sizeof part, "{\"grid\": [%d, %d], \"pixelSize\": %d, \"blocks\": [", timeline.gridWidth,
             timeline.gridHeight, PixelSize);
    text = part;
    for (const BlockRecord& b : timeline.blocks) {
        snprintf(part, sizeof part,
                 "%s{\"block\": %d, \"type\": \"%s\", \"tested\": %ld, \"inside\": %ld, \"drawn\": %ld, "
                 "\"hidden\": %ld}",
                 b.block > 1 ? ", " : "", b.block, b.type == POINTS ? "points" : "triangle", b.tested, b.inside,
                 b.drawn, b.hidden);
        text += part;
    }
    snprintf(part, sizeof part, "], \"step\": {\"on\": %s, \"block\": %d, \"test\": %d, \"depth\": %s}}",
             Step.on ? "true" : "false", Step.block, Step.test, Step.depthView ? "true" : "false");
    return (text += part).c_str();
}

// The pixels block `block` drew in the timeline last asked for: their
// number, then an x, y pair each.
EMSCRIPTEN_KEEPALIVE const int* pageBlockPixels(int block)
{
    static std::vector<int> found;
    found.assign(1, 0);
    for (const BlockRecord& b : timeline.blocks)
        if (b.block == block) found.insert(found.end(), b.drawnPixels.begin(), b.drawnPixels.end());
    found[0] = (int)(found.size() - 1) / 2;
    return found.data();
}

// Frames and events still to come: 0 once the page shows what the keys asked for.
EMSCRIPTEN_KEEPALIVE int pageBusy()
{
    return (int)(unshownFrames.size() + waitingEvents.size());
}

}
