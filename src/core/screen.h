// The screen as the pipeline, the scenes and the shell see it: a handful of
// calls, implemented with OpenGL and GLUT by the program (screen_gl.cpp) and
// with an in-memory canvas by the tests. Nothing else touches the display.
#ifndef SCREEN_H
#define SCREEN_H

// Draw virtual pixel (x, y) as one point of the current point size, with no
// bounds test (SetPixel in shell.h is the checked form).
void setpixel(int x, int y, float r, float g, float b);

// Black lines along the virtual-pixel boundaries, enclosing columns
// 0 ... VirtWidth and rows 0 ... VirtHeight.
void DrawPixelGrid();

void ScreenClear();             // fill the back buffer with white
void ScreenSwap();              // show the frame just drawn
void ScreenPointSize(float size);
void ScreenRedisplay();         // ask for one more frame

// Map a w x h window to a virtual grid whose pixel (x, y) is centred on
// (x, y) of an orthographic view from (-0.5, -0.5) to (vw, vh).
void ScreenProject(int w, int h, float vw, float vh);

// Read window row y (0 is the bottom row) as width RGB byte triples.
void ScreenReadRow(int y, int width, unsigned char* rgb);

#endif
