// The window's scene script (scene_option.h): --scene FILE.lua also gives
// the workbench keys, and the script is drawn again whenever its file
// changes while it is on screen.
#ifndef SCENE_WATCH_H
#define SCENE_WATCH_H

#include <string>

// Shows the script at `path` at start-up and turns the workbench on; a
// script that cannot be read ends the program with one line and status 1.
void showSceneScript(const std::string& path);

// Starts watching the script's file, if there is one (once the window
// exists).
void watchSceneFile();

#endif
