// Checking an answer: the goal and the answer drawn in the same shell,
// each from the pipeline's start-up state, their compared frames captured,
// and every pixel that differs explained from both pipelines' tests.
#ifndef ANSWER_CHECK_H
#define ANSWER_CHECK_H

#include <string>
#include <vector>

#include "check_result.h"
#include "check_settings.h"
#include "frame_capture.h"
#include "scene_script.h"

// The shell as the exercise sets it up, on the in-memory screen: the
// window, then its keys pressed on the start-up scene, all without a
// message or a picture. A window front end sets its shell up itself.
void prepareShell(const CheckSettings& settings);

// One display of `script` as the scene, in a redraw that captures the
// frames in `frames` (empty: all, or the last with `lastOnly`); the
// failure line, if it failed, in `error`.
struct ShownScript {
    std::vector<CapturedFrame> frames;
    int framesDrawn = 1;
    std::string error;
};
ShownScript showScript(SceneScript& script, const std::vector<int>& frames, bool lastOnly = false);

// The goal drawn, and the frames of it that check.lua compares; false with
// the line of the goal's failure, or of a frame it does not draw.
struct CheckedGoal;
bool drawGoal(const std::string& checkFile, const CheckSettings& settings, CheckedGoal& goal, std::string& error);

// Redraws `script` as the scene with `listener` installed.
void redrawScript(SceneScript& script, FrameListener& listener);

// The goal as the check compares against it.
struct CheckedGoal {
    SceneScript* script = nullptr;
    std::vector<CapturedFrame> frames;   // those compared, ascending
    Reveal reveal = Reveal::Pixels;
    int framesDrawn = 1;
    bool listed = true;      // the result lists the differing pixels
    bool explained = true;   // and gives each its why
};

// Checks `answer` (called `file` in the result) against the goal; the
// shell is the one prepareShell left.
CheckResult checkAnswer(const CheckedGoal& goal, SceneScript& answer, const std::string& file);

// The frame a picture of the check shows: the first compared frame that
// differs, else the last compared.
const CapturedFrame& firstDifferingFrame(const CheckedGoal& goal, const CheckResult& result);

#endif
