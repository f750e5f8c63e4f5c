// The screen as the pipeline, the scenes and the shell see it: nothing else
// touches the display. Five implementations exist, one linked into each
// program:
//
//   src/window/screen_gl.cpp              OpenGL and GLUT (the window)
//   src/framebuffer/screen_framebuffer.cpp an RGB image in memory (the
//                                         snapshot program and the web page)
//   tests/unit/canvas.cpp                 virtual pixels kept and recorded
//                                         (the unit tests)
//   tests/fuzz/checked_screen.cpp         checks instead of drawing (fuzzers)
//   bench/sink_screen.cpp                 counts only (benchmarks)
//
// The contract each must keep:
//  - Calls come from one thread, in the order the shell makes them; a frame
//    is ScreenClear, then setpixel and DrawPixelGrid calls, then ScreenSwap.
//  - setpixel and DrawPixelGrid draw into the frame being drawn, which is
//    shown only at ScreenSwap; after the swap that frame stays where it is,
//    so drawing without a clear goes on over it.
//  - The program calls setpixel only through SetPixel, so only for pixels
//    of the grid; it draws a square of the point size centred there, cut
//    off at the window's edges, and never fails.
//  - ScreenProject and ScreenPointSize take effect for the pixels drawn
//    after them; ScreenRedisplay only asks for a frame, which the front end
//    draws later by calling the shell's displayCallback.
//  - ScreenReadRow is used by save_image, which only the tests call, and by
//    a click where two squares overlap, to see which of them the screen
//    shows; an implementation with no pixels fills the row with black.
#ifndef SCREEN_H
#define SCREEN_H

// Draw virtual pixel (x, y) as one point of the current point size, with no
// bounds test (SetPixel in shell.h is the checked form).
void setpixel(int x, int y, float r, float g, float b);

// Black lines along the virtual-pixel boundaries, enclosing columns
// 0 ... VirtWidth and rows 0 ... VirtHeight.
void DrawPixelGrid();

void ScreenClear();             // fill the frame being drawn with white
void ScreenSwap();              // show the frame just drawn
void ScreenPointSize(float size);
void ScreenRedisplay();         // ask for one more frame

// Map a w x h window to a virtual grid whose pixel (x, y) is centred on
// (x, y) of an orthographic view from (-0.5, -0.5) to (vw, vh).
void ScreenProject(int w, int h, float vw, float vh);

// Read row y (0 is the bottom row) of the frame being drawn as width RGB
// byte triples.
void ScreenReadRow(int y, int width, unsigned char* rgb);

#endif
