// The display shell: virtual resolution, pixel size, grid, the current
// scene and texture mode, and the callbacks that the window system calls.
#ifndef SHELL_H
#define SHELL_H

#include <string>

extern int RealWidth;       // window size in screen pixels
extern int RealHeight;
extern int PixelSize;       // edge of one virtual pixel, MinPixelSize ... MaxPixelSize
const int MinPixelSize = 1;
const int MaxPixelSize = 40;
extern int VirtWidth;       // RealWidth / PixelSize
extern int VirtHeight;      // RealHeight / PixelSize
extern int Grid;            // grid overlay on (non-zero) or off
extern const char& CurrScenario;   // letter of the scene every frame draws
extern bool PCTexMap;       // perspective-correct texture coordinates

// Whether virtual pixel (x, y) is on the grid: 0 <= x <= VirtWidth and
// 0 <= y <= VirtHeight.
bool onGrid(int x, int y);

// Draw virtual pixel (x, y) if it is on the grid; otherwise report it as
// off-screen and draw nothing.
void SetPixel(int x, int y, float r, float g, float b);
// Virtual pixels SetPixel has drawn so far: screen work a caller can budget.
extern long long DrawnPixels;

// A front end that keeps one picture of a display (the snapshot and
// reference programs) names it: frame `frame` of an animation (from 1), or
// 0 for the picture the display ends on. The animation's other frames make
// every call and count every pixel, so the state they leave is the same,
// but they send nothing to the screen. Without it (the window, the page)
// every frame reaches the screen.
void showOneFrame(int frame);
void showEveryFrame();
// Animation frame `frame` of `frames` begins: the frames not shown go quiet.
void frameBegins(int frame, int frames);

// The screen calls a frame makes: forwarded to screen.h, unless the
// listener of a redraw holds them back (listener.h) or the frame is quiet.
void FrameClear();
void FrameGrid();
void FrameSwap();

// Makes scene `letter` the one every frame draws, untold: the next display
// draws it. The scene keys and the user's scene choose it so, and front
// ends and tests that start elsewhere.
void setScene(char letter);

// How messages and the pixel history name scene `letter` ('s': the user's
// scene, by its own name).
std::string sceneName(char letter);

// A new virtual pixel size: the point size, the message, the reshape.
void setPixelSize(int size);

// Draws the frame of the current scene again with `listener` installed and
// the messages silenced, from the same state, so it makes the same
// decisions as when it was shown; the listener decides which screen calls
// go through.
class FrameListener;
void redrawWith(FrameListener& listener);

void init();
void myReshape(int w, int h);
void displayCallback();
void keyCallback(unsigned char key, int x, int y);

#endif
