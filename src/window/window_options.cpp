#include "window_options.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "keys.h"
#include "messages.h"
#include "quoted.h"
#include "exercise_option.h"
#include "scene_option.h"
#include "shell.h"
#include "stepping.h"
#include "texture_folder.h"

static const char* const Program = "pixelpipe";

static const char* const Options =
    "the options are --explore (the built-in scenes with the step keys), --scene FILE.lua (a scene script), "
    "--textures DIR (where textures are looked for), --exercise DIR (with --scene: the script as an answer to "
    "the exercise) and --help";

static const char* const WithoutDisplay =
    "run it on a virtual display with xvfb-run -s '-screen 0 1024x768x24' pixelpipe ... (Debian's xvfb package), "
    "or draw the same pictures into files with pixelpipe-snapshot (see its --help)";

static const char* const Usage =
    "Usage: pixelpipe [--explore] [--scene FILE.lua] [--textures DIR] [--exercise DIR]\n"
    "Shows, pixel by pixel, how a small software rendering pipeline draws the\n"
    "test scenes a ... h, or a scene script, in a window on the X display.\n"
    "\n"
    "  (no option)       the window as it always was: only the keys below\n"
    "  --explore         the built-in scenes, with the step keys too\n"
    "  --scene FILE.lua  a scene script, shown at start-up and by the key s\n"
    "                    (the file read afresh), with the step keys\n"
    "  --textures DIR    where textures are looked for (default: the current\n"
    "                    folder); a scene script's are then looked for in its\n"
    "                    own folder, then beside this program\n"
    "  --exercise DIR    with --scene: the script as an answer to the exercise,\n"
    "                    in its window with its keys, the check's line at each\n"
    "                    display; the key x shows the goal, the difference\n"
    "  -h, --help        show this help and exit\n"
    "\n";

void answerHelp(int argc, char** argv)
{
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--help") != 0 && strcmp(argv[i], "-h") != 0) continue;
        fputs(Usage, stdout);
        printHelp();
        printWorkbenchHelp();
        printf("\nWithout an X display, %s.\n", WithoutDisplay);
        exit(ferror(stdout) || fflush(stdout) != 0 ? 1 : 0);
    }
}

void requireDisplay(int argc, char** argv)
{
    for (int i = 1; i < argc; i++)
        if (strcmp(argv[i], "-display") == 0) return;   // GLUT's own option names the display
    if (Display* display = XOpenDisplay(nullptr)) {
        XCloseDisplay(display);
        return;
    }
    const char* name = getenv("DISPLAY");
    std::string problem = name && *name ? "cannot open the X display " + quoted(name) : "no X display (DISPLAY is not set)";
    fprintf(stderr, "%s: %s; %s\n", Program, problem.c_str(), WithoutDisplay);
    exit(1);
}

// The value of the option `name` at argv[i], given as the other programs
// take it, "--scene FILE" (i then moves on to the value) or "--scene=FILE";
// "" if it has none, null if argv[i] is another option.
static const char* optionValue(int argc, char** argv, int& i, const char* name)
{
    size_t length = strlen(name);
    if (strncmp(argv[i], name, length) != 0) return nullptr;
    if (argv[i][length] == '=') return argv[i] + length + 1;
    if (argv[i][length] != '\0') return nullptr;
    if (i + 1 < argc && argv[i + 1][0] != '\0') return argv[++i];
    return "";
}

void takeWindowOptions(int argc, char** argv)
{
    std::string exercise;
    for (int i = 1; i < argc; i++) {
        if (const char* value = optionValue(argc, argv, i, "--exercise")) {
            if (!*value) {
                fprintf(stderr, "%s: --exercise needs the exercise's folder, e.g. --exercise exercises/01_points\n", Program);
                exit(2);
            }
            exercise = value;
            continue;
        }
        if (strcmp(argv[i], "--explore") == 0) {
            turnWorkbenchOn();
            continue;
        }
        if (const char* value = optionValue(argc, argv, i, "--scene")) {
            if (!*value) {
                fprintf(stderr, "%s: --scene needs the scene script's file, e.g. --scene floor.lua\n", Program);
                exit(2);
            }
            useSceneScript(value);
            continue;
        }
        if (const char* value = optionValue(argc, argv, i, "--textures")) {
            if (!*value) {
                fprintf(stderr, "%s: --textures needs the folder of the textures, e.g. --textures build\n", Program);
                exit(2);
            }
            std::string error;
            if (!openTextureFolder(value, error)) {
                fprintf(stderr, "%s: %s\n", Program, error.c_str());
                exit(1);
            }
            continue;
        }
        fprintf(stderr, "%s: unknown option %s; %s\n", Program, quoted(argv[i]).c_str(), Options);
        exit(2);
    }
    if (!exercise.empty() && !sceneScript()) {
        fprintf(stderr, "%s: --exercise shows an answer: give --scene ANSWER.lua too\n", Program);
        exit(2);
    }
    if (!exercise.empty()) useExercise(exercise);
    if (Workbench) printWorkbenchHelp();
}
