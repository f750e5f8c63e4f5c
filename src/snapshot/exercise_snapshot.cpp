/*
 * Checks a scene script against an exercise's goal, prints the verdict and writes one image. The
 * goal is drawn before the answer is checked, since the check compares against it. The check's
 * result then picks the frame to picture, and picture() renders the goal, the answer or the
 * difference from that frame. Each step that fails returns at once with its reason in `error`, so
 * no image is written after a failure.
 */
#include "exercise_snapshot.h"

#include "answer_check.h"
#include "difference_picture.h"
#include "exercise_check.h"
#include "exercise_folder.h"
#include "messages.h"
#include "output_file.h"
#include "quoted.h"
#include "script_file.h"
#include "texture_folder.h"

namespace {

// The compared frame the picture shows: --frame, else the first that
// differs, else the last.
bool shownFrame(const Options& options, ExerciseCheck& goal, const CheckResult& result, ExerciseCheck::Shown& shown,
                std::string& error)
{
    // `shown.goal` is null when options.frame names a frame the exercise does not compare; the
    // message then lists the frames of the first scene.
    shown = goal.shown(result, options.frame);
    if (shown.goal) return true;
    error = "bad --frame " + std::to_string(options.frame) + ": the exercise compares frames";
    for (const CapturedFrame& frame : goal.scenes()[0]->goal.frames) error += " " + std::to_string(frame.frame);
    return false;
}

RgbImage picture(const Options& options, const CapturedFrame& goal, const std::vector<PixelDifference>& pixels,
                 const ShownScript& yours)
{
    if (options.show == "difference")
        return options.virtualPixels ? differenceVirtual(goal, pixels) : differencePicture(goal, pixels);
    const CapturedFrame* frame = &goal;
    if (options.show == "yours") {
        frame = nullptr;
        for (const CapturedFrame& f : yours.frames)
            if (f.frame == goal.frame) frame = &f;
        // The copy of the goal keeps its size and frame number; only the written flags and the
        // colours are reset, to unwritten and white.
        if (!frame) {   // the answer draws no such frame: an empty grid
            CapturedFrame empty = goal;
            std::fill(empty.written.begin(), empty.written.end(), 0);
            std::fill(empty.rgb.begin(), empty.rgb.end(), 255);
            return options.virtualPixels ? frameVirtual(empty) : framePicture(empty);
        }
    }
    return options.virtualPixels ? frameVirtual(*frame) : framePicture(*frame);
}

}  // namespace

int exerciseSnapshot(const Options& options, std::string& error)
{
    Exercise exercise;
    if (!readExerciseFolder(options.exercise, exercise, error)) return 2;
    if (!openTextureFolder(options.textures, error)) return 1;
    ExerciseCheck goal(prepareShell);
    if (!goal.drawGoal(exercise, true, false, error)) return 2;
    ScriptFile answer(options.scene, options.scene);
    answer.reload();
    if (!answer.readProblem().empty()) {
        error = answer.readProblem();
        return 1;
    }
    CheckResult result = goal.check(answer, options.scene);
    if (result.verdict == CheckVerdict::Error) {
        error = result.error;
        return 1;
    }
    // Printed before the frame is chosen, so the verdict appears even when --frame is then
    // refused.
    message("%s\n", oneLine(options.scene + ": " + verdictText(result)).c_str());
    ExerciseCheck::Shown shown;
    if (!shownFrame(options, goal, result, shown, error)) return 2;
    std::vector<int> frames = {shown.goal->frame};
    // Filled only for "yours"; picture() does not read it for the other views.
    ShownScript yours;
    if (options.show == "yours") {
        QuietMessages quiet;
        yours = showScript(answer, frames);
    }
    return writeImageFile(options.output, picture(options, *shown.goal, shown.pixels, yours), error) ? 0 : 1;
}
