// Where the window's GL draws the screen's points and lines: which screen
// pixels each virtual pixel's square and each grid line covers. Worked out
// here without GL, so that the framebuffer draws the window's picture screen
// pixel for screen pixel and a click finds the virtual pixel it shows.
//
// The rules are those of Mesa's software rasteriser behind the X window,
// read back from the real window and compared at every screen pixel:
//
//  - A virtual coordinate goes through the view as GL takes it, in float:
//    the orthographic matrix, then the viewport transform as one fused
//    multiply-add. Window rows are counted from the top there (the window's
//    picture is stored top row first), so y is flipped by the viewport.
//  - The window position is snapped to 1/256 of a pixel, halves away from 0.
//  - A point of size P (a whole number of pixels) is a P x P square placed
//    by GL's rule for points without antialiasing: for odd P centred on the
//    pixel that holds the position, for even P its edge on the pixel corner
//    nearest the position. Rows use the position less 1/256, so a point
//    exactly on a row boundary goes to the row below it, as bottom-up GL
//    counts it.
//  - A line at window coordinate c lights column (or row) ceil(c) - 1: the
//    pixel whose centre lies in [c - 1/2, c + 1/2). A grid line at 0
//    therefore falls just outside the window.
#ifndef SCREEN_GEOMETRY_H
#define SCREEN_GEOMETRY_H

// A window of `width` x `height` screen pixels showing the orthographic view
// from (-0.5, -0.5) to (vw, vh), so that virtual pixel (x, y) is centred on
// (x, y).
struct View {
    int width = 0, height = 0;
    float vw = 0, vh = 0;
};

// Screen pixels first ... last on one axis, both kept within -1 ... the
// window's size; empty when last < first.
struct Span {
    int first, last;
    bool holds(int pixel) const { return first <= pixel && pixel <= last; }
};

// The columns (from the left) and rows (from the bottom) that virtual column
// x and virtual row y cover, drawn as points of `pointSize`.
Span pointColumns(const View& view, float pointSize, int x);
Span pointRows(const View& view, float pointSize, int y);

// The column of a vertical line at virtual x, the row (from the bottom) of a
// horizontal line at virtual y; -1 or the window's size when outside it.
int lineColumn(const View& view, float x);
int lineRow(const View& view, float y);

#endif
