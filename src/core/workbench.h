// The workbench as the shell and the key table know it: a view that shows
// the frame in part (a step, the depth buffer) instead of the whole, and the
// keys that move it. The step cursor implements it (stepping.h); a front end
// that turns the workbench on installs it. Without one the shell draws the
// whole frame.
#ifndef WORKBENCH_H
#define WORKBENCH_H

class WorkbenchTools {
public:
    virtual ~WorkbenchTools() = default;

    // Whether the screen shows a step, the depth view or the difference
    // view, not the plain frame.
    virtual bool showsStep() const = 0;

    // Draws what it shows on the screen, in place of the frame.
    virtual void drawStep() = 0;

    // The workbench keys, each told as it prints it: ']' and '[' (by 1 and
    // -1), '=' and '-' (by 1 and -1), '0', 'z', 'v'.
    virtual void stepBlocks(int by) = 0;
    virtual void stepTests(int by) = 0;
    virtual void stepToWholeFrame() = 0;
    virtual void toggleDepthView() = 0;
    virtual void toggleDifferenceView() = 0;

    // Back to the whole frame, untold: a new scene is shown.
    virtual void wholeFrame() = 0;
};

// The tools the shell asks, or null.
void setWorkbenchTools(WorkbenchTools* tools);
WorkbenchTools* workbenchTools();

#endif
