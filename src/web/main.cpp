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
#include "quoted.h"
#include "shell.h"
#include "window_size.h"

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
