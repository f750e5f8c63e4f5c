/*
 * Owns the script given on the command line and polls its file with a GLUT timer. The script is
 * read before the window opens, the timer is started after it.
 */
#include "scene_option.h"

#include <GL/glut.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "keys.h"
#include "script_file.h"
#include "shell.h"
#include "stepping.h"
#include "user_scene.h"

namespace {

const char* const Program = "pixelpipe";
const int WatchMilliseconds = 250;

std::unique_ptr<ScriptFile> script;

}  // namespace

void useSceneScript(const std::string& path)
{
    script = std::make_unique<ScriptFile>(path, path);
    script->reload();
    if (!script->readProblem().empty()) {
        fprintf(stderr, "%s: %s\n", Program, script->readProblem().c_str());
        exit(1);
    }
    startWithUserScene(script.get());
    turnWorkbenchOn();
}

namespace {

// A new modification time while the script is on screen: as if 's' were
// pressed.
void watch(int)
{
    // The scene is tested first, so changed() is not asked while another scene is showing.
    if (CurrScenario == 's' && script->changed()) keyCallback('s', 0, 0);
    // A GLUT timer fires once, so the watch has to register itself again.
    glutTimerFunc(WatchMilliseconds, watch, 0);
}

}  // namespace

ScriptFile* sceneScript()
{
    return script.get();
}

void watchSceneFile()
{
    if (script) glutTimerFunc(WatchMilliseconds, watch, 0);
}
