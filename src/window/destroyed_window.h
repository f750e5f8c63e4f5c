// The end of the process when another client destroys its window.
#ifndef DESTROYED_WINDOW_H
#define DESTROYED_WINDOW_H

// Call once the window is created and its GL context current.
void exitWhenWindowDestroyed();

#endif
