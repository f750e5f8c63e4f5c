#include "window_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "keys.h"
#include "messages.h"
#include "quoted.h"
#include "scene_option.h"
#include "stepping.h"

static const char* const Usage =
    "the options are --explore (the built-in scenes with the step keys) and --scene FILE.lua (a scene script)";

void takeWindowOptions(int argc, char** argv)
{
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--explore") == 0) {
            turnWorkbenchOn();
            continue;
        }
        if (strcmp(argv[i], "--scene") == 0 && i + 1 < argc && argv[i + 1][0] != '\0') {
            useSceneScript(argv[++i]);
            continue;
        }
        if (strcmp(argv[i], "--scene") == 0) {
            fprintf(stderr, "pixelpipe: --scene needs the scene script's file, e.g. --scene floor.lua\n");
            exit(2);
        }
        fprintf(stderr, "pixelpipe: unknown option %s; %s\n", quoted(argv[i]).c_str(), Usage);
        exit(2);
    }
    if (Workbench) printWorkbenchHelp();
}
