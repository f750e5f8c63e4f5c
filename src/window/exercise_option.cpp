/*
 * Holds at most one exercise and puts its own display and keyboard callbacks in front of the
 * shell's. useExercise runs while options are read, before the window exists; startExercise needs
 * the window and the callbacks main registers first. After that a display of scene 's' draws the
 * goal, checks the script against it, prints one line and then draws whichever picture the state
 * in active selects.
 */
#include "exercise_option.h"

#include <GL/glut.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "answer_check.h"
#include "difference_picture.h"
#include "exercise_check.h"
#include "exercise_folder.h"
#include "messages.h"
#include "quoted.h"
#include "scene_option.h"
#include "script_file.h"
#include "screen.h"
#include "shell.h"

namespace {

// The key that turns the picture: a key the key table does not use.
const unsigned char ShowKey = 'x';

// The order must match Names in keyboard, which is indexed by these values.
enum class Shown { Yours, Goal, Difference };

struct WindowExercise {
    Exercise exercise;
    ExerciseCheck check{nullptr};
    Shown shown = Shown::Yours;
};

std::unique_ptr<WindowExercise> active;

[[noreturn]] void fail(const std::string& problem)
{
    fprintf(stderr, "pixelpipe: %s\n", problem.c_str());
    exit(2);
}

// A captured frame's virtual pixels drawn on the window's screen.
void drawPixels(const CapturedFrame& frame, const std::vector<unsigned char>& rgb, const std::vector<unsigned char>& drawn)
{
    ScreenClear();
    for (int y = 0; y < frame.rows; y++)
        for (int x = 0; x < frame.columns; x++) {
            // drawn has one entry per pixel and rgb three: with 30 columns, pixel (2, 1) is entry
            // 32 and its colour starts at rgb[96]. Pixels not drawn keep the white of ScreenClear.
            size_t at = (size_t)y * frame.columns + x;
            if (drawn[at]) setpixel(x, y, rgb[at * 3] / 255.0f, rgb[at * 3 + 1] / 255.0f, rgb[at * 3 + 2] / 255.0f);
        }
    if (Grid) DrawPixelGrid();
    ScreenSwap();
}

// The goal drawn and the answer checked afresh, as the grid may have
// changed since; the line printed; then the picture asked for.
void display()
{
    if (CurrScenario != 's' || !sceneScript()) {
        displayCallback();
        return;
    }
    std::string error;
    bool drawn = active->check.drawGoal(active->exercise, true, false, error);
    CheckResult result;
    if (drawn) result = active->check.check(*sceneScript(), sceneScript()->name());
    setScene('s');
    if (!drawn)
        message("%s\n", error.c_str());
    else
        message("%s\n", oneLine(result.file + ": " + verdictText(result)).c_str());
    // Without a goal or a usable verdict there is nothing to compare, so the answer is shown
    // whatever was chosen.
    if (!drawn || active->shown == Shown::Yours || result.verdict == CheckVerdict::Error) {
        displayCallback();
        return;
    }
    ExerciseCheck::Shown shown = active->check.shown(result);
    const CapturedFrame& frame = *shown.goal;
    if (active->shown == Shown::Goal) {
        drawPixels(frame, frame.rgb, frame.written);
        return;
    }
    MarkedFrame marked = differenceMarks(frame, shown.pixels);
    drawPixels(frame, marked.rgb, marked.drawn);
}

void keyboard(unsigned char key, int x, int y)
{
    if (key != ShowKey || CurrScenario != 's') {
        keyCallback(key, x, y);
        return;
    }
    static const char* const Names[] = {"yours", "goal", "difference"};
    // Wraps round: Difference is 2, and (2 + 1) % 3 gives 0, Yours.
    active->shown = (Shown)(((int)active->shown + 1) % 3);
    message("showing %s\n", Names[(int)active->shown]);
    ScreenRedisplay();
}

}  // namespace

void useExercise(const std::string& folder)
{
    active = std::make_unique<WindowExercise>();
    std::string error;
    if (!readExerciseFolder(folder, active->exercise, error)) fail(error);
    // main passes these to glutInitWindowSize afterwards, so they must be set before the window is
    // created.
    RealWidth = active->exercise.settings.width;
    RealHeight = active->exercise.settings.height;
}

bool exerciseInUse()
{
    return active != nullptr;
}

void startExercise()
{
    if (!active) return;
    message("x    exercise: shows the goal, the difference, your answer in turn\n");
    char shown = CurrScenario;
    {
        QuietMessages quiet;
        setScene(StartupScene);
        // Goes straight to keyCallback, so an 'x' among these keys does not turn the picture.
        for (unsigned char key : active->exercise.settings.keys) keyCallback(key, 0, 0);
    }
    setScene(shown);
    glutDisplayFunc(display);
    glutKeyboardFunc(keyboard);
}
