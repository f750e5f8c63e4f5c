// The window program's own options, read after GLUT has taken its own
// (-display, -geometry, ...). Without any, the window is the program its
// key table describes and nothing more.
#ifndef WINDOW_OPTIONS_H
#define WINDOW_OPTIONS_H

// Takes the options left in argv: --explore turns the workbench keys on,
// --scene FILE.lua shows a scene script (scene_option.h) and turns them on.
// An option it does not know is one line on standard error and the end of
// the process with status 2.
void takeWindowOptions(int argc, char** argv);

#endif
