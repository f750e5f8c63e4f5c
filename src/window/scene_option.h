// The window's own options, read after GLUT has taken its own (-geometry,
// -display, ...): --scene FILE.lua shows a scene script at start-up, gives
// the key 's' and the other keys of the workbench, and draws the script
// again whenever its file changes while it is on screen.
#ifndef SCENE_OPTION_H
#define SCENE_OPTION_H

// Takes the options left in argv; a bad one ends the program with one line
// and status 2, a script that cannot be read with one line and status 1.
void takeWindowOptions(int argc, char** argv);

// Starts watching the script's file, if there is one (after the window
// exists).
void watchSceneFile();

#endif
