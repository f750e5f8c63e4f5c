// The window's scene script: --scene FILE.lua shows it at start-up, gives
// the key 's' and the other workbench keys, and draws the script again
// whenever its file changes while it is on screen.
#ifndef SCENE_OPTION_H
#define SCENE_OPTION_H

#include <string>

// Reads the script at `path` and makes it the scene shown at start-up; a
// script that cannot be read ends the program with one line and status 1.
void useSceneScript(const std::string& path);

// The script of --scene, or null.
class ScriptFile;
ScriptFile* sceneScript();

// Starts watching the script's file, if there is one (once the window
// exists).
void watchSceneFile();

#endif
