// pixelpipe-snapshot: the window's shell, scenes and pipeline without any
// window system. It starts as the window does, presses the given keys, and
// writes the picture the window would show (or one frame of an animation)
// to a PNG or PPM file, or the frame up to a step cursor, or its depth
// buffer. What the window would print goes to standard output, or, with
// --history, what the pipeline did at one virtual pixel, or, with
// --timeline, the frame's blocks.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "exercise_snapshot.h"
#include "framebuffer.h"
#include "history.h"
#include "history_json.h"
#include "history_text.h"
#include "keys.h"
#include "libImage.h"
#include "messages.h"
#include "options.h"
#include "output_file.h"
#include "program.h"
#include "quoted.h"
#include "recorder.h"
#include "scenario.h"
#include "scene_option.h"
#include "screen_start.h"
#include "shell.h"
#include "stepping.h"
#include "texture_folder.h"
#include "timeline_json.h"
#include "timeline_text.h"

// The picture shown, in screen pixels and in virtual pixels; with --frames
// all, every frame of the last display in `frames` too.
struct Shown {
    RgbImage picture, virtualPicture;
    std::vector<RgbImage> frames;
};

// Takes frame `frame` (counted from 1) of the next frame drawn; the frames
// after it are then drawn into no picture at all. A step shows the frame
// the cursor names by itself.
static void keepFrame(int frame, Shown& kept)
{
    Framebuffer& framebuffer = screenFramebuffer();
    int first = framebuffer.swaps() + 1;
    framebuffer.onSwap = [=, &kept, &framebuffer](const Framebuffer& f) {
        if (!stepping() && f.swaps() - first + 1 == frame) framebuffer.releasePictures(kept.picture, kept.virtualPicture);
    };
}

// Every frame of the next display, each a copy of the picture the file
// takes, as it is swapped in.
static void keepEveryFrame(const Options& options, Shown& kept)
{
    showEveryFrame();
    screenFramebuffer().onSwap = [&options, &kept](const Framebuffer& f) {
        kept.frames.push_back(options.virtualPixels ? f.shownVirtual() : f.shown());
    };
}

// Only the pictures the output needs are drawn: the screen picture for the
// file, the virtual one for --virtual and for the colour a history names.
static void choosePictures(const Options& options)
{
    bool written = !options.output.empty();
    screenFramebuffer().keepPictures(written && !options.virtualPixels,
                                     options.history || (written && options.virtualPixels));
}

// Start-up, then every key with the frame it asks for. Of an animation
// only the frame kept is drawn on the screen.
static Shown draw(const Options& options)
{
    Shown kept;
    choosePictures(options);
    showAfterKeys(options, [&] {
        if (options.frame) keepFrame(options.frame, kept);
        if (options.allFrames) keepEveryFrame(options, kept);
        return true;
    });
    screenFramebuffer().onSwap = nullptr;
    // An animation's display ends with one more swap, of its last frame.
    size_t frames = (size_t)frameCount(CurrScenario);
    if (kept.frames.size() > frames) kept.frames.resize(frames);
    if (!options.frame || stepping()) screenFramebuffer().releasePictures(kept.picture, kept.virtualPicture);
    return kept;
}

// The step cursor of --step, checked against the frame the keys leave;
// false with the problem in `error` for a block or a test it does not have.
static bool placeStepAsked(const Options& options, std::string& error)
{
    std::string problem;
    if (placeStep(options.stepBlock, options.stepTest, problem)) return true;
    // As given: a number too long for an int would otherwise be shown cut.
    error = "--step " + options.stepText + ": " + problem;
    return false;
}

// --step, --depth and --show: the picture the keys leave, drawn again up to the
// cursor or as the depth view, and the step told as a step key tells it.
static bool drawStepAsked(const Options& options, Shown& shown, std::string& error)
{
    if (options.step && !placeStepAsked(options, error)) return false;
    if (options.depth) depthViewOn();
    if (options.difference) differenceViewOn();
    StepView view = viewStep();
    message("%s", stepText(view).c_str());
    if (Step.depthView) message("%s", depthRangeText(view.depth).c_str());
    if (Step.differenceView) message("%s", differenceText(differenceFromPipeline()).c_str());
    choosePictures(options);
    displayCallback();
    screenFramebuffer().releasePictures(shown.picture, shown.virtualPicture);
    return true;
}

static void printTimeline(const Options& options)
{
    FrameRecord record = recordFrame(options.frame);
    auto print = [](const std::string& text) { message("%s", text.c_str()); };
    if (options.json)
        writeTimelineJson(record, Step, Step.on ? viewStep() : StepView(), print);   // a redraw only for the cursor
    else
        print(timelineText(record));
}

// The history of the pixel asked for in the frame drawn; false with the
// problem in `error` if the pixel is off the grid the keys leave.
static bool printHistory(const Options& options, const RgbImage& shown, std::string& error)
{
    if (!historyOnGrid(options, error)) return false;
    int x = options.historyX, y = options.historyY;
    PixelHistory history = historyOf(x, y, options.frame);
    const unsigned char* colour = shown.at(x, shown.height - 1 - y);
    message("%s", (options.json ? historyJson(history, colour) : historyText(history)).c_str());
    return true;
}

// What was asked for, once the command line is read: 0, or the status of
// the failure, said in `error`.
static int snapshot(const Options& options, std::string& error)
{
    bool scriptRead = options.scene.empty() || useSceneScript(options.scene, false, error);
    if (!scriptRead || !openTextureFolder(options.textures, error)) return 1;
    stepInFrame(options.frame);
    std::optional<QuietMessages> quiet;
    if (options.history || options.timeline) quiet.emplace();   // they replace the messages
    Shown shown;
    try {
        shown = draw(options);
        if (int status = checkSceneScript(options.frame, error)) return status;
        if ((options.step || options.depth || options.difference) && !drawStepAsked(options, shown, error)) return 2;
    } catch (const std::bad_alloc&) {
        error = windowOutOfMemory(options, "for the pictures of");
        return 1;
    }
    quiet.reset();
    try {
        if (options.history && !printHistory(options, shown.virtualPicture, error)) return 2;
    } catch (const std::bad_alloc&) {
        error = "no memory for the history of pixel " + options.historyPixel;
        return 1;
    }
    if (options.timeline) printTimeline(options);
    const RgbImage& picture = options.virtualPixels ? shown.virtualPicture : shown.picture;
    if (options.allFrames) return writeAnimationFile(options.output, shown.frames, error) ? 0 : 1;
    if (!options.output.empty() && !writeImageFile(options.output, picture, error)) return 1;
    return 0;
}

int main(int argc, char** argv)
{
    turnWorkbenchOn();
    return runProgram("pixelpipe-snapshot", [&](std::string& error) {
        Options options;
        if (!parseOptions(argc, argv, options, error)) return 2;
        if (!options.help) return options.exercise.empty() ? snapshot(options, error) : exerciseSnapshot(options, error);
        message("%s", usageText().c_str());
        return 0;
    });
}
