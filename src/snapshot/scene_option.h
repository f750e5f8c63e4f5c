// --scene FILE.lua for the programs that draw without a window: the script
// is read once the command line is and shown at start-up, as the window
// shows it; a display of it that fails ends the program with its line.
#ifndef SNAPSHOT_SCENE_OPTION_H
#define SNAPSHOT_SCENE_OPTION_H

#include <string>

#include "options.h"

// Installs the script of --scene, if there is one; false with the problem
// in `error` if its file cannot be read.
bool installSceneScript(const Options& options, std::string& error);

// Whether a display of the installed script has failed.
bool sceneScriptFailed();

// 0 if the script drew what was asked; else the exit status, with the
// problem in `error`: the failure's line (1), or a --frame beyond the
// script's frames (2).
int checkSceneScript(const Options& options, std::string& error);

#endif
