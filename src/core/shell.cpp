// The display shell: derives the virtual resolution from the window size,
// draws one frame of the current scene, and turns keys into commands.
#include "shell.h"

#include "keys.h"
#include "listener.h"
#include "messages.h"
#include "mygl.h"
#include "scenario.h"
#include "screen.h"
#include "user_scene.h"
#include "workbench.h"

int RealWidth = 600;
int RealHeight = 400;
int PixelSize = 20;
int VirtWidth = 0;
int VirtHeight = 0;
int Grid = 1;
static char Scene = StartupScene;
const char& CurrScenario = Scene;
bool PCTexMap = false;

void setScene(char letter)
{
    Scene = letter;
}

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
    if (frameEnds()) ScreenSwap();
}

static void drawFrame();

void redrawWith(FrameListener& listener)
{
    QuietMessages quiet;
    Listening listening(listener);
    drawFrame();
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
    if (letter != 's')
        drawBuiltinScene(letter);
    else if (userScene())
        userScene()->draw();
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
    WorkbenchTools* tools = workbenchTools();
    if (tools && tools->showsStep())
        tools->drawStep();
    else
        drawFrame();
}

void keyCallback(unsigned char key, int /*x*/, int /*y*/)
{
    if (const KeyCommand* c = commandOf(key)) c->run(key);
    ScreenRedisplay();
}

void setPixelSize(int size)
{
    PixelSize = size;
    ScreenPointSize((float)PixelSize);
    message("pixel size now %d\n", PixelSize);
    myReshape(RealWidth, RealHeight);
}
