// The step cursor and the keys that move it.
#include "stepping.h"

StepCursor Step;

// The depth view is left as it was.
void wholeFrame()
{
    Step.on = false;
    Step.block = Step.test = 0;
}

// Moving between blocks restarts the test count, which counts within one block. The keys stop both
// counts at 0 but set no upper limit.
void stepKey(char key)
{
    switch (key) {
    case ']': Step.on = true; Step.block++; Step.test = 0; break;
    case '[': Step.on = true; if (Step.block > 0) Step.block--; Step.test = 0; break;
    case '=': Step.on = true; Step.test++; break;
    case '-': Step.on = true; if (Step.test > 0) Step.test--; break;
    case '0': wholeFrame(); break;
    case 'z': Step.depthView = !Step.depthView; break;
    default: break;
    }
}
