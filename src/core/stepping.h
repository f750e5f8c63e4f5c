// The step cursor: the frame drawn up to the end of one block, or up to one
// pixel test inside it, and the depth view. The workbench keys move it.
#ifndef STEPPING_H
#define STEPPING_H

struct StepCursor {
    bool on = false;          // false: the whole frame
    int block = 0;            // blocks drawn in full before the current one
    int test = 0;             // pixel tests of the current block done
    bool depthView = false;   // the depth buffer shown instead of the colours
};

extern StepCursor Step;

// What the workbench keys ] [ = - 0 z do.
void stepKey(char key);

// Back to the whole frame, as after '0'.
void wholeFrame();

#endif
