// The display shell: derives the virtual resolution from the window size,
// draws one frame of the current scene, and turns keys into commands.
#include "shell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "history.h"
#include "history_text.h"
#include "listener.h"
#include "messages.h"
#include "mygl.h"
#include "scenario.h"
#include "screen.h"
#include "stepping.h"
#include "screen_colour.h"
#include "screen_geometry.h"
#include "user_scene.h"

int RealWidth = 600;
int RealHeight = 400;
int PixelSize = 20;
int VirtWidth = 0;
int VirtHeight = 0;
int Grid = 1;
char CurrScenario = StartupScene;
bool PCTexMap = false;

bool onGrid(int x, int y)
{
    return x >= 0 && x <= VirtWidth && y >= 0 && y <= VirtHeight;
}

// Kept out of SetPixel, so that drawing without a listener pays for one
// test of a pointer.
__attribute__((noinline, cold)) static void heardPixelSet(int x, int y, float r, float g, float b)
{
    const float rgb[3] = {r, g, b};
    if (Listener->pixelSet(x, y, rgb)) setpixel(x, y, r, g, b);
}

long long DrawnPixels = 0;

namespace {

const int EveryFrame = -1;
int shownFrame = EveryFrame;   // see showOneFrame
bool frameQuiet = false;       // the frame under way sends nothing to the screen

}  // namespace

void showOneFrame(int frame)
{
    shownFrame = frame;
}

void showEveryFrame()
{
    shownFrame = EveryFrame;
}

void frameBegins(int frame, int frames)
{
    frameQuiet = shownFrame != EveryFrame && frame != (shownFrame ? shownFrame : frames);
}

void SetPixel(int x, int y, float r, float g, float b)
{
    if (!onGrid(x, y)) {
        message("ERROR:  attempting to set a pixel that is off-screen\n");
        return;
    }
    DrawnPixels++;
    if (Listener)
        heardPixelSet(x, y, r, g, b);
    else if (!frameQuiet)
        setpixel(x, y, r, g, b);
}

// A listener decides for itself which frames it draws in.
void FrameClear()
{
    if (Listener ? Listener->cleared() : !frameQuiet) ScreenClear();
}

void FrameGrid()
{
    if (Listener ? Listener->gridDrawn() : !frameQuiet) DrawPixelGrid();
}

// A listener counts frames from its swaps.
void FrameSwap()
{
    if (!Listener) {
        ScreenSwap();
        return;
    }
    bool shown = Listener->swapped();
    Listener->frame++;
    Listener->block = 0;
    if (shown) ScreenSwap();
}

// The view shows -0.5 ... VirtWidth across RealWidth pixels: virtual pixel
// k is centred on window position (k + 0.5) * RealWidth / (VirtWidth + 0.5).
static int nearestVirtual(int windowPixel, int realSize, int virtSize)
{
    double scale = realSize / (virtSize + 0.5);
    return (int)std::floor((windowPixel + 0.5) / scale);
}

// The virtual pixels of one axis whose squares cover screen pixel `pixel`
// (a column, or a row from the bottom), in drawing order: where the centres
// lie closer than the point size two neighbours overlap, and where they lie
// further apart a pixel between two squares has none (the nearest stands
// for it then).
static std::vector<int> coveringOnAxis(int pixel, int nearest, int virtMax, Span (*spanOf)(const View&, float, int))
{
    const View view = {RealWidth, RealHeight, (float)VirtWidth, (float)VirtHeight};
    std::vector<int> found;
    for (int k = std::max(nearest - 1, 0); k <= std::min(nearest + 1, virtMax); k++)
        if (spanOf(view, (float)PixelSize, k).holds(pixel)) found.push_back(k);
    if (found.empty()) found.push_back(nearest);
    return found;
}

static int colourDistance(const float* colour, const unsigned char* screen)
{
    int distance = 0;
    for (int c = 0; c < 3; c++) distance += std::abs(screenByte(colour[c], (float)PixelSize) - screen[c]);
    return distance;
}

// Of the squares covering a window pixel, the one drawn last is seen there.
// The frame's drawing order is not kept, so the screen decides: the history
// whose colour is the window pixel's; between equal colours, the pixel the
// rasteriser walks later (rows bottom to top, each left to right). The
// screen holds the frame the scene ends on; asked for an earlier `frame`
// (the page shows any), the colours of that frame are matched against it.
static bool shownHistoryAt(int windowX, int windowY, int frame, PixelHistory& shown)
{
    if (windowX < 0 || windowX >= RealWidth || windowY < 0 || windowY >= RealHeight) return false;
    int row = RealHeight - 1 - windowY;
    int nearestX = nearestVirtual(windowX, RealWidth, VirtWidth), nearestY = nearestVirtual(row, RealHeight, VirtHeight);
    std::vector<int> xs = coveringOnAxis(windowX, nearestX, VirtWidth, pointColumns);
    std::vector<int> ys = coveringOnAxis(row, nearestY, VirtHeight, pointRows);
    if (!onGrid(xs[0], ys[0])) return false;
    if (xs.size() == 1 && ys.size() == 1) {
        shown = historyOf(xs[0], ys[0], frame);
        return true;
    }
    std::vector<unsigned char> screenRow((size_t)(windowX + 1) * 3);
    ScreenReadRow(row, windowX + 1, screenRow.data());
    const unsigned char* screen = &screenRow[(size_t)windowX * 3];
    int best = -1;
    for (int y : ys)
        for (int x : xs) {
            PixelHistory candidate = historyOf(x, y, frame);
            int distance = colourDistance(candidate.shown, screen);
            if (best < 0 || distance <= best) {
                best = distance;
                shown = candidate;
            }
        }
    return true;
}

bool virtualPixelAt(int windowX, int windowY, int* x, int* y)
{
    PixelHistory shown;
    if (!shownHistoryAt(windowX, windowY, 0, shown)) return false;
    *x = shown.x;
    *y = shown.y;
    return true;
}

static void drawFrame();

PixelHistory historyOf(int x, int y, int frame)
{
    int frames = frameCount(CurrScenario);
    PixelProbe probe(x, y, sceneName(CurrScenario), frame ? frame : frames, frames);
    redrawWith(probe);
    PixelHistory history = probe.history();
    history.pointSize = (float)PixelSize;
    return history;
}

void redrawWith(FrameListener& listener)
{
    QuietMessages quiet;
    Listening listening(listener);
    drawFrame();
}

void clickCallback(int windowX, int windowY, int frame)
{
    PixelHistory shown;
    if (!shownHistoryAt(windowX, windowY, frame, shown)) {
        message("click at (%d, %d) is off the grid\n", windowX, windowY);
        return;
    }
    message("%s", historyText(shown).c_str());
    fflush(stdout);
}

void init()
{
    ScreenPointSize((float)PixelSize);
}

// The grid has VirtWidth + 1 columns and VirtHeight + 1 rows; the view ends
// at VirtWidth and VirtHeight themselves, so the last column and row lie
// half outside the window.
void myReshape(int w, int h)
{
    RealWidth = w;
    RealHeight = h;
    float vw = (float)(w / PixelSize);
    float vh = (float)(h / PixelSize);
    VirtWidth = (int)vw;
    VirtHeight = (int)vh;
    ScreenProject(w, h, vw, vh);
    ScreenRedisplay();
}

std::string sceneName(char letter)
{
    if (letter == 's' && userScene()) return userScene()->name();
    return std::string(1, letter);
}

static void drawScenario(char letter)
{
    switch (letter) {
    case 'a': scenario_A(); break;
    case 'b': scenario_B(); break;
    case 'c': scenario_C(); break;
    case 'd': scenario_D(); break;
    case 'e': scenario_E(); break;
    case 'f': scenario_F(); break;
    case 'g': scenario_G(); break;
    case 'h': scenario_H(); break;
    case 'i': scenario_I(); break;
    case 's':
        if (userScene()) userScene()->draw();
        break;
    default: break;
    }
}

static void drawFrame()
{
    frameQuiet = false;
    FrameClear();
    initZbuffer();
    drawScenario(CurrScenario);
    if (Grid) FrameGrid();
    FrameSwap();
}

void displayCallback()
{
    if (stepping())
        drawStep();
    else
        drawFrame();
}

void setPixelSize(int size)
{
    PixelSize = size;
    ScreenPointSize((float)PixelSize);
    message("pixel size now %d\n", PixelSize);
    myReshape(RealWidth, RealHeight);
}
