/*
 * Grades an answer script against a goal script by drawing both through the same shell and
 * comparing the captured frames. drawGoal comes first and leaves the goal's frames in a
 * CheckedGoal; checkAnswer then draws the answer for those frame numbers and compares them pair by
 * pair. If reasons are wanted, a further display probes the differing pixels, which are known only
 * after the comparison. Each display replaces the shell's user scene, so displays must run one
 * after another.
 */
#include "answer_check.h"

#include "messages.h"
#include "pixel_probe.h"
#include "pixel_why.h"
#include "quoted.h"
#include "shell.h"
#include "user_scene.h"

// Every display of a script starts from the pipeline's start-up state, so
// that what one script leaves (a colour, a texture) never reaches the other.
void redrawScript(SceneScript& script, FrameListener& listener)
{
    script.printErrors = false;
    setUserScene(&script);
    setScene('s');
    redrawWith(listener);
}

ShownScript showScript(SceneScript& script, const std::vector<int>& frames, bool lastOnly)
{
    FrameCapture capture(frames, lastOnly);
    redrawScript(script, capture);
    ShownScript shown;
    shown.frames = std::move(capture.frames());
    shown.framesDrawn = script.frames();
    shown.error = script.lastError();
    return shown;
}

bool drawGoal(const std::string& checkFile, const CheckSettings& settings, CheckedGoal& goal, std::string& error)
{
    QuietMessages quiet;
    bool listed = !settings.allFrames && !settings.frames.empty();
    // Listed frames go in by number; otherwise the list is empty and the last argument decides.
    // With allFrames false and no frames given, it is true.
    ShownScript shown = showScript(*goal.script, listed ? settings.frames : std::vector<int>(), !settings.allFrames && !listed);
    if (!shown.error.empty()) {
        error = oneLine(shown.error);
        return false;
    }
    goal.framesDrawn = shown.framesDrawn;
    goal.reveal = settings.reveal;
    goal.frames = std::move(shown.frames);
    std::vector<int> frames;
    // Only the verdict and the error text matter here; the list of frames is dropped.
    return comparedFrames(settings, shown.framesDrawn, checkFile, frames, error);
}

static std::vector<int> frameNumbers(const std::vector<CapturedFrame>& frames)
{
    std::vector<int> numbers;
    for (const CapturedFrame& f : frames) numbers.push_back(f.frame);
    return numbers;
}

// The pointer leads into the caller's vector; null means that frame was not captured.
static const CapturedFrame* frameOf(const std::vector<CapturedFrame>& frames, int frame)
{
    for (const CapturedFrame& f : frames)
        if (f.frame == frame) return &f;
    return nullptr;
}

// The tests at every differing pixel, in both pipelines, told in words.
static void explain(const CheckedGoal& goal, SceneScript& answer, std::vector<PixelDifference>& pixels)
{
    // With Reveal::Picture the goal is not redrawn, so its probe has seen no display.
    PixelSetProbe yours(pixels), goals(pixels);
    redrawScript(answer, yours);
    if (goal.reveal != Reveal::Picture) redrawScript(*goal.script, goals);
    for (PixelDifference& p : pixels)
        p.why = whyText(p, goals.eventsAt(p.frame, p.x, p.y), yours.eventsAt(p.frame, p.x, p.y), goal.reveal,
                        (float)PixelSize);
}

// Follows the goal's frame order: totals 0, 3, 2 give the second frame. Without a difference it
// falls back to the last, so goal.frames must not be empty.
const CapturedFrame& firstDifferingFrame(const CheckedGoal& goal, const CheckResult& result)
{
    for (const CapturedFrame& frame : goal.frames)
        for (const FrameCounts& counts : result.frames)
            if (counts.frame == frame.frame && counts.total()) return frame;
    return goal.frames.back();
}

CheckResult checkAnswer(const CheckedGoal& goal, SceneScript& answer, const std::string& file)
{
    QuietMessages quiet;
    CheckResult result;
    result.file = file;
    ShownScript shown = showScript(answer, frameNumbers(goal.frames));
    if (!shown.error.empty()) {
        result.verdict = CheckVerdict::Error;
        result.error = oneLine(shown.error);
        return result;
    }
    // All frames share one pixel list, which explain later completes.
    for (const CapturedFrame& frame : goal.frames)
        result.frames.push_back(
            compareFrames(frame, frameOf(shown.frames, frame.frame), goal.listed ? &result.pixels : nullptr));
    if (!result.differing()) return result;
    result.verdict = CheckVerdict::Differs;
    if (goal.explained) explain(goal, answer, result.pixels);
    return result;
}
