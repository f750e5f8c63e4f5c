// The window program's own options. Without any, the window is the program
// its key table describes and nothing more.
#ifndef WINDOW_OPTIONS_H
#define WINDOW_OPTIONS_H

// Before GLUT starts, since neither needs a display: --help (or -h) prints
// the usage, the keys and the step keys and ends the process; without an X
// display, one line says what to do instead, and the process ends with
// status 1.
void answerHelp(int argc, char** argv);
void requireDisplay(int argc, char** argv);

// Takes the options left in argv once GLUT has taken its own (-display,
// -geometry, ...): --explore turns the workbench keys on, --scene FILE.lua
// shows a scene script (scene_watch.h) and turns them on, --textures DIR
// opens the texture folder. An option it does not know is one line on
// standard error and the end of the process with status 2; a folder that
// cannot be opened, with status 1.
void takeWindowOptions(int argc, char** argv);

#endif
