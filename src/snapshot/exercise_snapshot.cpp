#include "exercise_snapshot.h"

#include "answer_check.h"
#include "difference_picture.h"
#include "exercise_folder.h"
#include "messages.h"
#include "output_file.h"
#include "quoted.h"
#include "script_file.h"
#include "texture_folder.h"

namespace {

// The compared frame the picture shows: --frame, else the first that
// differs, else the last.
const CapturedFrame* shownFrame(const Options& options, const CheckedGoal& goal, const CheckResult& result,
                                std::string& error)
{
    if (!options.frame) return &firstDifferingFrame(goal, result);
    for (const CapturedFrame& frame : goal.frames)
        if (frame.frame == options.frame) return &frame;
    error = "bad --frame " + std::to_string(options.frame) + ": the exercise compares frames";
    for (const CapturedFrame& frame : goal.frames) error += " " + std::to_string(frame.frame);
    return nullptr;
}

RgbImage picture(const Options& options, const CapturedFrame& goal, const CheckResult& result,
                 const ShownScript& yours)
{
    if (options.show == "difference")
        return options.virtualPixels ? differenceVirtual(goal, result.pixels) : differencePicture(goal, result.pixels);
    const CapturedFrame* frame = &goal;
    if (options.show == "yours") {
        frame = nullptr;
        for (const CapturedFrame& f : yours.frames)
            if (f.frame == goal.frame) frame = &f;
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
    prepareShell(exercise.settings);
    SceneScript goalScript;
    goalScript.setText(exerciseFile(exercise, "goal.lua"), exercise.goal);
    CheckedGoal goal;
    goal.script = &goalScript;
    goal.explained = false;
    if (!drawGoal(exerciseFile(exercise, "check.lua"), exercise.settings, goal, error)) return 2;
    ScriptFile answer(options.scene, options.scene);
    answer.reload();
    if (!answer.readProblem().empty()) {
        error = answer.readProblem();
        return 1;
    }
    CheckResult result = checkAnswer(goal, answer, options.scene);
    if (result.verdict == CheckVerdict::Error) {
        error = result.error;
        return 1;
    }
    message("%s\n", oneLine(options.scene + ": " + verdictText(result)).c_str());
    const CapturedFrame* frame = shownFrame(options, goal, result, error);
    if (!frame) return 2;
    std::vector<int> frames = {frame->frame};
    ShownScript yours;
    if (options.show == "yours") {
        QuietMessages quiet;
        yours = showScript(answer, frames);
    }
    return writeImageFile(options.output, picture(options, *frame, result, yours), error) ? 0 : 1;
}
