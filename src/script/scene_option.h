// --scene FILE.lua, in every native front end: the script is read once the
// command line is and shown at start-up, and by the key 's'.
#ifndef SCENE_OPTION_H
#define SCENE_OPTION_H

#include <string>

class ScriptFile;

// Reads the script at `path` and makes it the scene shown at start-up;
// false with the problem in `error` if its file cannot be read. With
// `printErrors` off a display's failure is kept, not printed, for the
// program to end with (sceneScriptFailed).
bool useSceneScript(const std::string& path, bool printErrors, std::string& error);

// The script of --scene, or null.
ScriptFile* sceneScript();

// Whether a display of the script has failed.
bool sceneScriptFailed();

// 0 if the script drew what was asked; else the exit status, with the
// problem in `error`: the failure's line (1), or a frame (from 1; 0 for
// none asked) beyond the script's frames (2).
int checkSceneScript(int frame, std::string& error);

#endif
