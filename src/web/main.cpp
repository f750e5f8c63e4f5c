// The web page's program: the shell drawn into the framebuffer screen, each
// swapped frame put on the page's canvas.
//
// A browser shows nothing until a callback returns, but an animation swaps
// its frames inside one display callback. The frames are therefore kept as
// they are swapped and played one per browser frame afterwards. Keys and
// clicks that arrive while the frames play wait, as they wait in the
// window's event queue while the animation runs, and are handled together
// once the last frame is on the page, before the frame they ask for.
//
// The page can also pause the playing and show any kept frame; a click then
// gives the history of the frame shown, and keys are handled at once.
//
// The page's scene script comes as text from the editor, a link or a file,
// and waits like a key; it is drawn as the key 's' draws it. A script that
// fails leaves the last good picture on the page, and its text is replaced
// by the last good one, so that what is drawn again (a key, a click's
// history) is what the page shows.
#include <dirent.h>
#include <emscripten.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "exercise_page.h"
#include "framebuffer.h"
#include "depth_view.h"
#include "history.h"
#include "history_json.h"
#include "history_text.h"
#include "json_text.h"
#include "keys.h"
#include "libImage.h"
#include "messages.h"
#include "quoted.h"
#include "recorder.h"
#include "scene_script.h"
#include "screen.h"
#include "screen_colour.h"
#include "shell.h"
#include "stepping.h"
#include "timeline_json.h"
#include "window_size.h"

namespace {

// A script the page starts with is shown as the window shows the script
// it is started with: without the line the key 's' prints; so is one the
// editor runs, which would otherwise add that line at every edit. A step
// comes from the timeline strip, a pixel size from a link.
enum class EventKind { Key, Click, Script, StartScript, EditorScript, StepTo, PixelSize };

struct PageEvent {
    EventKind kind;
    unsigned char key;
    int x, y;           // a click's canvas pixel; a step's block and test
    std::string text;   // of a script
};

const char* const ScriptName = "scene.lua";

const int MaxSide = 1280;   // every kept frame of an animation is a full picture

// The frames of the last display that drew any, and the one on the page
// (-1 before the first is shown). An animation swaps each of its frames and
// then once more, with the grid drawn over its last frame: that picture,
// which the window is left with, stands for the last frame.
struct KeptFrames {
    std::vector<RgbImage> frames;
    int onPage = -1;
    bool paused = false;

    int count() const { return (int)frames.size(); }
    bool lastOnPage() const { return onPage == count() - 1; }
    bool playing() const { return !paused && !lastOnPage(); }

    // Frames of the scene, numbered from 1, and where each is kept.
    int sceneFrames() const { return count() > 1 ? count() - 1 : count(); }
    int indexOf(int frame) const { return frame == sceneFrames() ? count() - 1 : frame - 1; }
    int frameOnPage() const { return lastOnPage() ? sceneFrames() : onPage + 1; }
};

KeptFrames kept;
std::vector<RgbImage> swapped;   // frames of the display under way
std::deque<PageEvent> waitingEvents;
std::vector<unsigned char> rgba;
SceneScript pageScript;
std::string goodText;   // of the last script that ran to its end
FrameRecord timeline;   // of the frame on the page, as the strip shows it
std::string timelineText;   // its JSON, as pageTimeline last gave it

// The virtual pixel of the last click, outlined on the page until the next.
struct ClickedPixel {
    int on = 0, x = 0, y = 0;
};
ClickedPixel clicked;

EM_JS(void, putOnCanvas, (const unsigned char* pixels, int width, int height), {
    pixelpipePage.show(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height);
});

// A click's history, as JSON, just before its text is printed, with the
// text's layout: {"event_lines": the line on which each event begins, and
// last the line after them, "lines": how many lines the text has}.
EM_JS(void, historyComing, (const char* history, const char* layout), {
    playground.historyComing(JSON.parse(UTF8ToString(history)), JSON.parse(UTF8ToString(layout)));
});

// Tells the page the structure of the history about to be printed.
void tellHistory(const PixelHistory& h)
{
    const unsigned char shown[3] = {screenByte(h.shown[0], h.pointSize), screenByte(h.shown[1], h.pointSize),
                                    screenByte(h.shown[2], h.pointSize)};
    const std::vector<int> first = historyEventLines(h);
    const std::string text = historyText(h);
    const std::string layout = "{\"event_lines\": " + jsonList(first.data(), (int)first.size()) +
                               jsonField("lines", std::to_string(std::count(text.begin(), text.end(), '\n'))) + "}";
    historyComing(historyJson(h, shown).c_str(), layout.c_str());
}

EM_JS(void, timelineChanged, (), {
    if (window.pixelpipeTimeline) pixelpipeTimeline.changed();
});

EM_JS(void, comparisonChanged, (), {
    if (window.pixelpipeCompare) pixelpipeCompare.changed();
});

// The page's other parts that follow what the screen shows.
EM_JS(void, viewChanged, (), {
    pixelpipePage.changed();
});

// After each script the page gave: its failure line, or "" if it ran to its end.
EM_JS(void, tellScriptRan, (const char* failure), {
    pixelpipePage.scriptRan(UTF8ToString(failure));
});

void showFrame(int index)
{
    const RgbImage& frame = kept.frames[index];
    toRgba(frame, rgba);
    putOnCanvas(rgba.data(), frame.width, frame.height);
    kept.onPage = index;
}

// The frames a display just swapped replace the kept ones and start playing.
void keepSwappedFrames()
{
    if (swapped.empty()) return;
    kept.frames.swap(swapped);
    swapped.clear();
    kept.onPage = -1;
    kept.paused = false;
    showFrame(0);
}

// The scripts one batch of events gave: how many, the last one's text, and
// the scene shown before the first.
struct ScriptsGiven {
    int count = 0;
    std::string text;
    char sceneBefore = 0;
};

// A script's display: kept if it ran to its end; otherwise the frames it
// swapped are dropped, and the scene before it and the last good text come
// back, so that what is drawn again is what stays on the page.
void finishScripts(const ScriptsGiven& given)
{
    const std::string failure = pageScript.lastError();
    if (failure.empty()) {
        goodText = given.text;
    } else {
        swapped.clear();
        pageScript.setText(ScriptName, goodText);
        setScene(given.sceneBefore);
    }
    for (int i = 0; i < given.count; i++) tellScriptRan(failure.c_str());
}

// A click asks for the frame on the page, unless a key before it in the same
// batch asked for a new picture: then it means the frame the keys end on.
// Of several scripts waiting, each replaces the one before; the last is drawn.
void handleWaitingEvents()
{
    int clickFrame = kept.lastOnPage() ? 0 : kept.onPage + 1;
    ScriptsGiven scripts;
    while (!waitingEvents.empty()) {
        PageEvent event = std::move(waitingEvents.front());
        waitingEvents.pop_front();
        if (event.kind == EventKind::Click) {
            clicked.on = virtualPixelAt(event.x, event.y, &clicked.x, &clicked.y);
            clickCallback(event.x, event.y, clickFrame, tellHistory);
            continue;
        }
        if (event.kind == EventKind::PixelSize) {
            QuietMessages quiet;
            setPixelSize(event.x);
            clickFrame = 0;
            continue;
        }
        bool script = event.kind == EventKind::Script || event.kind == EventKind::StartScript ||
                      event.kind == EventKind::EditorScript;
        if (script) {
            if (scripts.count++ == 0) scripts.sceneBefore = CurrScenario;
            scripts.text = std::move(event.text);
            pageScript.setText(ScriptName, scripts.text);
        }
        if (event.kind == EventKind::StartScript || event.kind == EventKind::EditorScript) {
            setScene('s');
            if (event.kind == EventKind::EditorScript) wholeFrame();
            ScreenRedisplay();
        } else if (event.kind == EventKind::StepTo) {
            stepTo(event.x, event.y);
            ScreenRedisplay();
        } else {
            keyCallback(event.key, 0, 0);
        }
        clickFrame = 0;
    }
    drawAskedFrame();
    if (scripts.count > 0) finishScripts(scripts);
    keepSwappedFrames();
    timelineChanged();
    comparisonChanged();
    viewChanged();
}

void arrive(PageEvent event)
{
    waitingEvents.push_back(event);
    if (!kept.playing()) handleWaitingEvents();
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
        swapped.push_back(framebuffer.shown());
    };
    turnWorkbenchOn();
    rememberStartUpShell();
    drawAnswersWith(pageScript);
    pageScript.setText(ScriptName, "");
    setUserScene(&pageScript);
    startFramebufferScreen(width, height);
    keepSwappedFrames();
}

// One browser frame: the next frame of those playing, or else what has
// been waiting. The last frame of an animation thus stays on the page for at
// least one browser frame before the next key changes it.
EMSCRIPTEN_KEEPALIVE void pageFrame()
{
    if (kept.playing())
        showFrame(kept.onPage + 1);
    else if (!waitingEvents.empty())
        handleWaitingEvents();
}

EMSCRIPTEN_KEEPALIVE void pageKey(int key)
{
    arrive({EventKind::Key, (unsigned char)key, 0, 0, {}});
}

EMSCRIPTEN_KEEPALIVE void pageClick(int canvasX, int canvasY)
{
    arrive({EventKind::Click, 0, canvasX, canvasY, {}});
}

// The step cursor to the end of block `block` (test -1) or after `test`
// of its pixel tests, as the timeline strip and its slider ask.
EMSCRIPTEN_KEEPALIVE void pageStepTo(int block, int test)
{
    arrive({EventKind::StepTo, 0, block, test, {}});
}

// Draws the `length` bytes at `text` as the scene script, once what waits
// before it is done: `how` 0 as 's' draws it, 1 as the page's first
// picture, 2 as the editor runs it (as 's', without its line);
// tellScriptRan reports how it went. Bytes, not a C string: a file that is
// not text must reach the binding as it is.
EMSCRIPTEN_KEEPALIVE void pageRunScript(const char* text, int length, int how)
{
    const EventKind kinds[] = {EventKind::Script, EventKind::StartScript, EventKind::EditorScript};
    EventKind kind = how >= 0 && how <= 2 ? kinds[how] : EventKind::Script;
    arrive({kind, 's', 0, 0, std::string(text, (size_t)length)});
}

// The virtual pixel size, set without its message, as a link asks; sizes
// the keys cannot reach are ignored.
EMSCRIPTEN_KEEPALIVE void pageSetPixelSize(int size)
{
    if (size >= 1 && size <= 40 && size != PixelSize) arrive({EventKind::PixelSize, 0, size, 0, {}});
}

// The letter of the scene on the screen ('s': the scene script).
EMSCRIPTEN_KEEPALIVE int pageScene()
{
    return CurrScenario;
}

// The virtual pixel of the last click: whether it was on the grid, then x, y.
EMSCRIPTEN_KEEPALIVE const int* pageClickedPixel()
{
    return &clicked.on;
}

// The RGBA pixels of the scene's frame `frame` (from 1), as the page shows
// it, or null; the canvas has its size.
EMSCRIPTEN_KEEPALIVE const unsigned char* pageFrameRGBA(int frame)
{
    static std::vector<unsigned char> pixels;
    if (frame < 1 || frame > kept.sceneFrames()) return nullptr;
    toRgba(kept.frames[kept.indexOf(frame)], pixels);
    return pixels.data();
}

// Whether a texture called `name` has been read: a new file of that name
// would not be seen.
EMSCRIPTEN_KEEPALIVE int pageTextureInUse(const char* name)
{
    return find_image(name) != nullptr;
}

// Reads texture file `name` as a bind reads it, printing its size or what is
// wrong with it, and forgets it again: the first bind reads it anew.
EMSCRIPTEN_KEEPALIVE void pageCheckTexture(const char* name)
{
    FILE* file = fopen(name, "rb");
    if (!file) return;
    IMAGE scratch = {};
    snprintf(scratch.name, sizeof scratch.name, "%s", name);
    readPPM(&scratch, file);
    fclose(file);
    free(scratch.data);
}

// The textures the scene script's last display bound, one name a line, so
// that a link can carry those the page added.
EMSCRIPTEN_KEEPALIVE const char* pageBoundTextures()
{
    static std::string names;
    names.clear();
    for (const std::string& name : pageScript.boundTextures()) names += name + "\n";
    return names.c_str();
}

// The longest script text the binding takes, in bytes.
EMSCRIPTEN_KEEPALIVE double pageScriptTextLimit()
{
    return (double)ScriptBudget::TextBytes;
}

// The longest side of the page's window.
EMSCRIPTEN_KEEPALIVE int pageMaxSide()
{
    return MaxSide;
}

// The longest side of a texture the reader takes.
EMSCRIPTEN_KEEPALIVE int pageMaxImageSide()
{
    return MaxImageSide;
}

EMSCRIPTEN_KEEPALIVE void pageHelp()
{
    printHelp();
}

EMSCRIPTEN_KEEPALIVE void pageStepHelp()
{
    printWorkbenchHelp();
}

// The frame's blocks and the step cursor, for the timeline strip: the JSON
// `pixelpipe-snapshot --timeline --json` prints for the same scene.
EMSCRIPTEN_KEEPALIVE const char* pageTimeline()
{
    timeline = recordFrame(0);
    timelineText.clear();
    writeTimelineJson(timeline, Step, Step.on ? viewStep() : StepView(),
                      [](const std::string& part) { timelineText += part; });
    return timelineText.c_str();
}

// The length in bytes of the JSON pageTimeline last returned, so that the
// page decodes it without looking for its end.
EMSCRIPTEN_KEEPALIVE int pageTimelineLength()
{
    return (int)timelineText.size();
}

// What the page shows of the frame, known without drawing it again, as
// JSON: {"grid": [columns, rows], "pixel_size", "step": {"on", "block",
// "test" (-1: all of them)}, "depth_view", "difference_view"}.
EMSCRIPTEN_KEEPALIVE const char* pageView()
{
    static std::string text;
    const int grid[2] = {VirtWidth + 1, VirtHeight + 1};
    text = jsonOpen("grid", jsonList(grid, 2)) + jsonField("pixel_size", std::to_string(PixelSize));
    text += jsonField("step", jsonOpen("on", Step.on ? "true" : "false") +
                                  jsonField("block", std::to_string(Step.block)) +
                                  jsonField("test", std::to_string(Step.test)) + "}");
    text += jsonField("depth_view", Step.depthView ? "true" : "false");
    text += jsonField("difference_view", Step.differenceView ? "true" : "false") + "}";
    return text.c_str();
}

// The depth view's legend, as JSON: {"on": false} while it is off, else
// {"on": true, "range": [nearest, farthest] as the range line prints them
// ([depth] when all are one, null before any is written), and the picture's
// colours as bytes: "dark", "light", "never" (never written) and "ring"
// (the current pixel's)}.
EMSCRIPTEN_KEEPALIVE const char* pageDepthLegend()
{
    static std::string text;
    if (!Step.depthView) return "{\"on\": false}";
    const DepthPicture depth = viewStep().depth;
    auto bytes = [](const float* rgb) {
        const int b[3] = {screenByte(rgb[0], PixelSize), screenByte(rgb[1], PixelSize), screenByte(rgb[2], PixelSize)};
        return jsonList(b, 3);
    };
    float dark[3], light[3], never[3];
    depthColour(depth, depth.nearest, dark);
    depthColour(depth, depth.farthest, light);
    depthColour(depth, ClearDepth, never);
    std::string range = "[" + jsonString(depthRangeNumber(depth.nearest));
    if (depth.farthest != depth.nearest) range += ", " + jsonString(depthRangeNumber(depth.farthest));
    range += "]";
    text = "{\"on\": true" + jsonField("range", depth.any ? range : "null");
    text += jsonField("dark", bytes(dark)) + jsonField("light", bytes(light));
    text += jsonField("never", bytes(never)) + jsonField("ring", bytes(stepRingColour())) + "}";
    return text.c_str();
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

// Pausing keeps the frame on the page; going on plays from it, or from the
// first frame once the last is shown.
EMSCRIPTEN_KEEPALIVE void pagePause(int pause)
{
    if (!pause && kept.lastOnPage() && kept.count() > 1) kept.onPage = -1;
    kept.paused = pause != 0;
}

// Shows frame `frame` (from 1) of the scene and pauses there.
EMSCRIPTEN_KEEPALIVE void pageShowFrame(int frame)
{
    if (frame < 1 || frame > kept.sceneFrames()) return;
    kept.paused = true;
    showFrame(kept.indexOf(frame));
}

EMSCRIPTEN_KEEPALIVE int pageFrameCount()
{
    return kept.sceneFrames();
}

// The scene's frame on the page, from 1.
EMSCRIPTEN_KEEPALIVE int pageFrameShown()
{
    return kept.frameOnPage();
}

EMSCRIPTEN_KEEPALIVE int pagePaused()
{
    return kept.paused ? 1 : 0;
}

// Frames still to play and events still waiting: 0 once the page shows what
// the keys asked for (or the playing is paused).
EMSCRIPTEN_KEEPALIVE int pageBusy()
{
    int toPlay = kept.playing() ? kept.count() - 1 - kept.onPage : 0;
    return toPlay + (int)waitingEvents.size();
}

}
