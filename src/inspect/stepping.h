// The step cursor: the frame drawn up to the end of one block, or up to one
// pixel test inside it, the current pixel outlined; and the depth view. The
// workbench keys move it. Blocks before the cursor draw as ever; the
// current block is walked in the rasteriser's own order with the one-pixel
// helpers the history uses.
#ifndef STEPPING_H
#define STEPPING_H

#include <string>

#include "depth_view.h"
#include "listener.h"
#include "stage_difference.h"
#include "workbench.h"

struct StepCursor {
    bool on = false;          // false: the whole frame
    int frame = 0;            // of an animation, from 1; 0 for the last
    int block = 0;            // the current block, from 1; 0 before the first
    int test = -1;            // its pixel tests done; -1 for all of them
    bool depthView = false;   // the depth buffer shown instead of the colours
    bool differenceView = false;   // where the scene's stages differ from the pipeline's
};

// The cursor, moved only by the functions below and the workbench keys.
extern const StepCursor& Step;

// Whether the screen shows a step, the depth view or the difference view,
// not the plain frame.
bool stepping();

// What the cursor shows, found by a redraw without the screen.
struct StepView {
    int frame = 1;            // the frame stepped in
    int blocks = 0;           // blocks of that frame
    int type = POINTS;        // the current block's
    long tests = 0, inside = 0, drawn = 0, hidden = 0;   // of the current block
    bool atTest = false;      // the cursor stands on a pixel test
    PixelEvent event;         // that test
    DepthPicture depth;       // the depth buffer at the cursor
};
StepView viewStep();

// The cursor as a line for the user, with the current pixel test as the
// history prints it.
std::string stepText(const StepView& view);

// Draws the frame up to the cursor on the screen.
void drawStep();

// The colour of the ring around the current pixel.
const float* stepRingColour();

// The step cursor as the workbench tools the shell asks (workbench.h).
WorkbenchTools& stepCursorTools();

// The workbench on, for a front end that offers it: its keys work, and the
// shell shows the step cursor.
void turnWorkbenchOn();

// The cursor after `test` pixel tests of block `block` (-1, or as many as it
// has or more: all of them), told as a step key tells it.
void stepTo(int block, int test);

// The frame the cursor steps in: of an animation, from 1; 0 for the last.
void stepInFrame(int frame);

// The depth buffer shown instead of the colours, as after 'z'.
void depthViewOn();

// The difference view instead of the colours, as after 'v'.
void differenceViewOn();

// The cursor after `test` pixel tests (-1: all of them) of block `block`
// (from 1) of the cursor's frame, untold; false with what the frame has
// instead in `problem` for a block or a test it does not have, e.g. "the
// frame has blocks 1 ... 4" or "block 2 has 9 pixel tests".
bool placeStep(int block, int test, std::string& problem);

// Back to the whole frame, as after '0'.
void wholeFrame();

// The cursor as at start-up: the whole of the last frame, no view.
void resetStepCursor();

// The cursor put back as `saved` had it, untold and unchecked: for a
// measurement that starts every round from one known cursor.
void restoreStep(const StepCursor& saved);

#endif
