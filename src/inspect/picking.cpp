// Which virtual pixel a click on the screen means, and its history: the
// squares of neighbouring virtual pixels can overlap or leave gaps, so the
// window pixel clicked is matched against what each candidate shows.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "history.h"
#include "history_text.h"
#include "messages.h"
#include "scenario.h"
#include "screen.h"
#include "screen_colour.h"
#include "screen_geometry.h"
#include "shell.h"

PixelHistory historyOf(int x, int y, int frame)
{
    int frames = frameCount(CurrScenario);
    PixelProbe probe(x, y, sceneName(CurrScenario), frame ? frame : frames, frames);
    redrawWith(probe);
    PixelHistory history = probe.history();
    history.pointSize = (float)PixelSize;
    return history;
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

void clickCallback(int windowX, int windowY, int frame,
                   const std::function<void(const PixelHistory&)>& beforePrinting)
{
    PixelHistory shown;
    if (!shownHistoryAt(windowX, windowY, frame, shown)) {
        message("click at (%d, %d) is off the grid\n", windowX, windowY);
        return;
    }
    if (beforePrinting) beforePrinting(shown);
    message("%s", historyText(shown).c_str());
    fflush(stdout);
}
