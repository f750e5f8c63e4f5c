/*
 * Handles the window's command line in three steps that main calls in order: answerHelp and
 * requireDisplay before glutInit, takeWindowOptions after it, on the arguments GLUT left. The
 * option table behind optionsOf and optionNamed feeds the usage text, the error line and the
 * parsing alike. Errors end the process here with a line on standard error, so main needs no
 * result to test.
 */
#include "window_options.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "command_options.h"
#include "keys.h"
#include "messages.h"
#include "quoted.h"
#include "exercise_option.h"
#include "scene_option.h"
#include "scene_watch.h"
#include "shell.h"
#include "stepping.h"
#include "texture_folder.h"

static const char* const Program = "pixelpipe";

// "the options are --explore (the built-in scenes ...), ... and --help"
static std::string optionList()
{
    std::string list;
    for (const CommandOption* option : optionsOf(WindowProgram))
        if (option->inBrief) list += optionForm(*option) + " (" + option->inBrief + "), ";
    // Cuts the last ", ". With an empty list the subtraction wraps to a huge count, which substr
    // limits to the empty string.
    return "the options are " + list.substr(0, list.size() - 2) + " and --help";
}

static const char* const WithoutDisplay =
    "run it on a virtual display with xvfb-run -s '-screen 0 1024x768x24' pixelpipe ... (Debian's xvfb package), "
    "or draw the same pictures into files with pixelpipe-snapshot (see its --help)";

// "Usage: pixelpipe [--explore] [--scene FILE.lua] ...", then what it is.
static std::string usage()
{
    std::string synopsis = "Usage: pixelpipe";
    for (const CommandOption* option : optionsOf(WindowProgram))
        if (option->code != HelpOption) synopsis += " [" + optionForm(*option) + "]";
    return synopsis +
           "\n"
           "Shows, pixel by pixel, how a small software rendering pipeline draws the\n"
           "test scenes a ... h, or a scene script, in a window on the X display.\n"
           "\n"
           "  (no option)       the window as it always was: only the keys below\n" +
           optionHelp(WindowProgram) + "\n";
}

void answerHelp(int argc, char** argv)
{
    for (int i = 1; i < argc; i++) {
        // Looks at each argument without parsing, so --help wins even after an unknown option or
        // in the place of a value, as in --scene --help.
        if (strcmp(argv[i], "--help") != 0 && strcmp(argv[i], "-h") != 0) continue;
        fputs(usage().c_str(), stdout);
        printHelp();
        printWorkbenchHelp();
        printf("\nWithout an X display, %s.\n", WithoutDisplay);
        // Output that could not be written, to a full disk for instance, gives status 1; the flush
        // brings out errors still hidden by buffering.
        exit(ferror(stdout) || fflush(stdout) != 0 ? 1 : 0);
    }
}

void requireDisplay(int argc, char** argv)
{
    for (int i = 1; i < argc; i++)
        if (strcmp(argv[i], "-display") == 0) return;   // GLUT's own option names the display
    // Opened only to see whether it works and closed at once.
    if (Display* display = XOpenDisplay(nullptr)) {
        XCloseDisplay(display);
        return;
    }
    const char* name = getenv("DISPLAY");
    // An empty DISPLAY is reported like one that is not set.
    std::string problem = name && *name ? "cannot open the X display " + quoted(name) : "no X display (DISPLAY is not set)";
    fprintf(stderr, "%s: %s; %s\n", Program, problem.c_str(), WithoutDisplay);
    exit(1);
}

// An option that needs a value and has none, or an empty one.
static bool hasValue(int argc, char** argv, int i)
{
    // Only presence is tested: in --scene --explore, the second word is taken as the file's name.
    return i + 1 < argc && argv[i + 1][0] != '\0';
}

// What to give an option of the window's that came without its value.
static const char* missingValue(OptionCode option)
{
    switch (option) {
    case ExerciseOption: return "--exercise needs the exercise's folder, e.g. --exercise exercises/01_points";
    case SceneOption: return "--scene needs the scene script's file, e.g. --scene floor.lua";
    // Serves --textures, and would serve a new option with a value that has no case of its own.
    default: return "--textures needs the folder of the textures, e.g. --textures build";
    }
}

static void openTextures(const char* folder)
{
    std::string error;
    if (openTextureFolder(folder, error)) return;
    fprintf(stderr, "%s: %s\n", Program, error.c_str());
    exit(1);
}

void takeWindowOptions(int argc, char** argv)
{
    std::string exercise;
    for (int i = 1; i < argc; i++) {
        const CommandOption* option = optionNamed(WindowProgram, argv[i]);
        // The help option counts as unknown here, since answerHelp has already ended the process
        // for --help and -h.
        if (!option || option->code == HelpOption) {
            fprintf(stderr, "%s: unknown option %s; %s\n", Program, quoted(argv[i]).c_str(), optionList().c_str());
            exit(2);
        }
        if (option->argument && !hasValue(argc, argv, i)) {
            fprintf(stderr, "%s: %s\n", Program, missingValue(option->code));
            exit(2);
        }
        // Stepping i over the value keeps the loop from reading it as an option: with --scene at
        // 1, the value is argv[2] and the loop goes on at 3.
        const char* value = option->argument ? argv[++i] : "";
        if (option->code == ExploreOption) turnWorkbenchOn();
        if (option->code == SceneOption) showSceneScript(value);
        if (option->code == TexturesOption) openTextures(value);
        // Only remembered until the loop is done, so --exercise may stand before or after --scene;
        // if it is repeated, the last one counts.
        if (option->code == ExerciseOption) exercise = value;
    }
    if (!exercise.empty() && !sceneScript()) {
        fprintf(stderr, "%s: --exercise shows an answer: give --scene ANSWER.lua too\n", Program);
        exit(2);
    }
    if (!exercise.empty()) useExercise(exercise);
    if (Workbench) printWorkbenchHelp();
}
