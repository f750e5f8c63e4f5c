// The web page's program: the shell drawn into the framebuffer screen, each
// swapped frame put on the page's canvas.
//
// A browser shows nothing until a callback returns, but an animation swaps
// its 40 frames inside one display callback. The frames are therefore kept
// as they are swapped and shown one per browser frame afterwards. Keys and
// clicks that arrive while frames are still to be shown wait, as they wait
// in the window's event queue while the animation runs, and are handled
// together once the last frame is on the page, before the frame they ask for.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

#include "framebuffer.h"
#include "shell.h"

namespace {

struct PageEvent {
    bool isClick;
    unsigned char key;
    int x, y;
};

const int MaxSide = 1280;   // every kept frame of an animation is a full picture

std::deque<RgbImage> unshownFrames;
std::deque<PageEvent> waitingEvents;
std::vector<unsigned char> rgba;

EM_JS(void, putOnCanvas, (const unsigned char* pixels, int width, int height), {
    pixelpipePage.show(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height);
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
        if (event.isClick)
            clickCallback(event.x, event.y);
        else
            keyCallback(event.key, 0, 0);
    }
    drawAskedFrame();
    if (!unshownFrames.empty()) showNextFrame();
}

void arrive(PageEvent event)
{
    waitingEvents.push_back(event);
    if (unshownFrames.empty()) handleWaitingEvents();
}

// "WIDTHxHEIGHT", each side 1 ... MaxSide.
bool parseSize(const char* text, int* width, int* height)
{
    char x, extra;
    return sscanf(text, "%d%c%d%c", width, &x, height, &extra) == 3 && x == 'x' &&
           *width >= 1 && *width <= MaxSide && *height >= 1 && *height <= MaxSide;
}

}  // namespace

// The page calls these. An exit ('q', or a bad size) comes back to it as an
// exception, which ends its calls.
extern "C" {

// Start-up at the window size given as "WIDTHxHEIGHT", or 600 x 400 if empty.
EMSCRIPTEN_KEEPALIVE void pageStart(const char* size)
{
    int width = RealWidth, height = RealHeight;
    if (*size != '\0' && !parseSize(size, &width, &height)) {
        fprintf(stderr, "window size '%s' is not WIDTHxHEIGHT with sides 1 ... %d\n", size, MaxSide);
        exit(1);
    }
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
    arrive({false, (unsigned char)key, 0, 0});
}

EMSCRIPTEN_KEEPALIVE void pageClick(int canvasX, int canvasY)
{
    arrive({true, 0, canvasX, canvasY});
}

EMSCRIPTEN_KEEPALIVE void pageHelp()
{
    printHelp();
}

// Frames and events still to come: 0 once the page shows what the keys asked for.
EMSCRIPTEN_KEEPALIVE int pageBusy()
{
    return (int)(unshownFrames.size() + waitingEvents.size());
}

}
