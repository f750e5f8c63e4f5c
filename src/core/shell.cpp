// The display shell: derives the virtual resolution from the window size,
// draws one frame of the current scene, and turns keys into commands.
#include "shell.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "history.h"
#include "history_text.h"
#include "messages.h"
#include "mygl.h"
#include "scenario.h"
#include "screen.h"
#include "user_scene.h"

int RealWidth = 600;
int RealHeight = 400;
int PixelSize = 20;
int VirtWidth = 0;
int VirtHeight = 0;
int Grid = 1;
char CurrScenario = 'i';
bool PCTexMap = false;

// Set while a frame is redrawn only to record a pixel's history: the window
// keeps the picture it shows.
static bool screenLess = false;

bool onGrid(int x, int y)
{
    return x >= 0 && x <= VirtWidth && y >= 0 && y <= VirtHeight;
}

long long DrawnPixels = 0;

void SetPixel(int x, int y, float r, float g, float b)
{
    if (!onGrid(x, y)) {
        message("ERROR:  attempting to set a pixel that is off-screen\n");
        return;
    }
    DrawnPixels++;
    if (screenLess) {
        probeSetPixel(x, y, r, g, b);
        return;
    }
    setpixel(x, y, r, g, b);
}

void FrameClear()
{
    if (screenLess) probeClear();
    else ScreenClear();
}

void FrameGrid()
{
    if (!screenLess) DrawPixelGrid();
}

void FrameSwap()
{
    if (screenLess) probeSwap();
    else ScreenSwap();
}

// The view shows -0.5 ... VirtWidth across RealWidth pixels: virtual pixel
// k is centred on window position (k + 0.5) * RealWidth / (VirtWidth + 0.5).
// A window pixel shows the virtual pixel whose centre is nearest its own.
static int nearestVirtual(int windowPixel, int realSize, int virtSize)
{
    double scale = realSize / (virtSize + 0.5);
    return (int)std::floor((windowPixel + 0.5) / scale);
}

bool virtualPixelAt(int windowX, int windowY, int* x, int* y)
{
    if (windowX < 0 || windowX >= RealWidth || windowY < 0 || windowY >= RealHeight) return false;
    *x = nearestVirtual(windowX, RealWidth, VirtWidth);
    *y = nearestVirtual(RealHeight - 1 - windowY, RealHeight, VirtHeight);
    return *x >= 0 && *x <= VirtWidth && *y >= 0 && *y <= VirtHeight;
}

// The frame is drawn again, silently and without the screen, from the same
// state, so it makes the same decisions as when it was shown.
PixelHistory historyOf(int x, int y, int frame)
{
    int frames = sceneFrames(CurrScenario);
    QuietMessages quiet;
    startProbe(x, y, sceneName(CurrScenario), frame ? frame : frames, frames);
    screenLess = true;
    displayCallback();
    screenLess = false;
    return finishProbe();
}

void clickCallback(int windowX, int windowY, int frame)
{
    int x, y;
    if (!virtualPixelAt(windowX, windowY, &x, &y)) {
        message("click at (%d, %d) is off the grid\n", windowX, windowY);
        return;
    }
    message("%s", historyText(historyOf(x, y, frame)).c_str());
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

int sceneFrames(char letter)
{
    if (letter == 's') return userScene() ? userScene()->frames() : 1;
    return isAnimation(letter) ? AnimationFrames : 1;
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

void displayCallback()
{
    FrameClear();
    initZbuffer();
    drawScenario(CurrScenario);
    if (Grid) FrameGrid();
    FrameSwap();
}

void setPixelSize(int size)
{
    PixelSize = size;
    ScreenPointSize((float)PixelSize);
    message("pixel size now %d\n", PixelSize);
    myReshape(RealWidth, RealHeight);
}
