#include "window_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "keys.h"
#include "messages.h"
#include "quoted.h"

static const char* const Usage = "the options are --explore (the built-in scenes with the step keys)";

void takeWindowOptions(int argc, char** argv)
{
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--explore") == 0) {
            Workbench = true;
            continue;
        }
        fprintf(stderr, "pixelpipe: unknown option %s; %s\n", quoted(argv[i]).c_str(), Usage);
        exit(2);
    }
    if (Workbench) printWorkbenchHelp();
}
