#include "scene_watch.h"

#include <GL/glut.h>

#include <cstdio>
#include <cstdlib>

#include "keys.h"
#include "scene_option.h"
#include "script_file.h"
#include "shell.h"
#include "stepping.h"

namespace {

const int WatchMilliseconds = 250;

// A new modification time while the script is on screen: as if 's' were
// pressed.
void watch(int)
{
    if (CurrScenario == 's' && sceneScript()->changed()) keyCallback('s', 0, 0);
    glutTimerFunc(WatchMilliseconds, watch, 0);
}

}  // namespace

void showSceneScript(const std::string& path)
{
    std::string error;
    if (!useSceneScript(path, true, error)) {
        fprintf(stderr, "pixelpipe: %s\n", error.c_str());
        exit(1);
    }
    turnWorkbenchOn();
}

void watchSceneFile()
{
    if (sceneScript()) glutTimerFunc(WatchMilliseconds, watch, 0);
}
