#include "scene_option.h"

#include <GL/glut.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "keys.h"
#include "script_file.h"
#include "shell.h"
#include "user_scene.h"

namespace {

const char* const Program = "pixelpipe";
const int WatchMilliseconds = 250;

std::unique_ptr<ScriptFile> script;

[[noreturn]] void refuse(int status, const std::string& problem)
{
    fprintf(stderr, "%s: %s\n", Program, problem.c_str());
    exit(status);
}

void useScript(const std::string& path)
{
    if (path.empty()) refuse(2, "--scene needs the scene script's file, e.g. --scene floor.lua");
    script = std::make_unique<ScriptFile>(path, path);
    script->reload();
    if (!script->readProblem().empty()) refuse(1, script->readProblem());
    setUserScene(script.get());
    Workbench = true;
    CurrScenario = 's';
}

// A new modification time while the script is on screen: as if 's' were
// pressed.
void watch(int)
{
    if (CurrScenario == 's' && script->changed()) keyCallback('s', 0, 0);
    glutTimerFunc(WatchMilliseconds, watch, 0);
}

}  // namespace

void takeWindowOptions(int argc, char** argv)
{
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        if (strcmp(arg, "--scene") == 0) {
            if (i + 1 == argc) refuse(2, "--scene needs the scene script's file, e.g. --scene floor.lua");
            useScript(argv[++i]);
        } else if (strncmp(arg, "--scene=", 8) == 0) {
            useScript(arg + 8);
        } else {
            refuse(2, std::string("unknown argument '") + arg + "'; the window takes --scene FILE.lua");
        }
    }
}

void watchSceneFile()
{
    if (script) glutTimerFunc(WatchMilliseconds, watch, 0);
}
