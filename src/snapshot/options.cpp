// Reading and checking the snapshot program's command line. Everything is
// checked before anything is drawn, so a usage error prints one line and
// nothing else.
#include "options.h"

#include "image_format.h"
#include "keys.h"
#include "quoted.h"
#include "scenario.h"
#include "shell.h"
#include "whole_number.h"
#include "window_size.h"

// The items of a list separated by ", ", on lines of at most `width`
// characters; an item is never split.
static std::string wrapped(const std::string& list, size_t width)
{
    // Each item keeps its comma but not the space after it, so joining with one space gives the
    // list back: "a, bb" is taken as "a," and then "bb".
    std::string out, line;
    size_t at = 0;
    while (at < list.size()) {
        size_t comma = list.find(", ", at);
        size_t end = comma == std::string::npos ? list.size() : comma + 1;
        std::string item = list.substr(at, end - at);
        at = comma == std::string::npos ? list.size() : comma + 2;
        // The 1 counts the joining space. An item longer than the width still gets a line of its
        // own, because an empty line is not flushed first.
        if (!line.empty() && line.size() + 1 + item.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + item;
    }
    return out + line + "\n";
}

// The key list keeps to 72 characters a line, and wrapped() ends it with a newline, so the exit
// status starts on a fresh line.
std::string usageText()
{
    return "Usage: pixelpipe-snapshot [OPTION]... -o FILE\n"
           "       pixelpipe-snapshot [OPTION]... --history X,Y [--json] [-o FILE]\n"
           "       pixelpipe-snapshot [OPTION]... --timeline [--json] [-o FILE]\n"
           "Draws what the pixelpipe window shows, without a display, into FILE\n"
           "(PNG, binary PPM or GIF, by its extension). The window's messages go to\n"
           "standard output as the window prints them.\n"
           "\n" +
           optionHelp(SnapshotProgram) + "\n" + wrapped("Keys: " + keyDescriptions(true) + ".", 72) +
           "Exit status: 0 done, 1 failure (a file, a script, memory or standard\n"
           "output), 2 usage error.\n";
}

namespace {

// Splits at the first comma: "3,4" gives column 3 and row 4. Only the form is judged here. Whether
// the pixel is on the grid is left to historyOnGrid, because the grid is known only after the keys
// have been pressed.
bool parseHistory(const std::string& text, Options& options)
{
    size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    options.history = true;
    options.historyPixel = text;
    return parseWhole(text.substr(0, comma), options.historyX) &&
           parseWhole(text.substr(comma + 1), options.historyY);
}

// "B" or "B.K": block B from 1, and K pixel tests of it.
bool parseStep(const std::string& text, Options& options)
{
    // "2.15" gives block 2 and test 15. In "2" there is no dot, so substr takes the whole text and
    // stepTest keeps its default of -1, which stands for the whole block. Whether the frame has
    // such a block is not known yet.
    size_t dot = text.find('.');
    options.step = true;
    options.stepText = text;
    if (!parseCount(text.substr(0, dot), 999999999, options.stepBlock)) return false;
    return dot == std::string::npos || parseWhole(text.substr(dot + 1), options.stepTest);
}

}  // namespace

bool hasStepKeys(const std::string& keys)
{
    // Read as unsigned char so that a byte above 127 is looked up as a positive value, the form in
    // which the keys are later pressed.
    for (unsigned char key : keys)
        if (isStepKey(key)) return true;
    return false;
}

bool checkKeys(const std::string& keys, std::string& error)
{
    // Stops at the first key refused. 'q' is tested before the key table so that it gets its own
    // message, and an empty string passes.
    for (unsigned char key : keys) {
        if (key == 'q') {
            error = "key 'q' in --keys would quit before the picture is drawn; leave it out";
            return false;
        }
        if (!commandOf(key, true)) {
            error = "unknown key " + quoted(std::string(1, (char)key)) + " in --keys; the keys are " +
                    keyNames(true);
            return false;
        }
    }
    return true;
}

bool checkFrame(const Options& options, std::string& error)
{
    // A script's frames are known once it has run.
    char shown = sceneAfter(options.keys, options.scene.empty() ? CurrScenario : 's');
    // Frame 0 means that none was asked for, and passes with any keys. With --scene the starting
    // scene counts as 's', which passes here because checkSceneScript compares the frame with the
    // script's own count later.
    if (options.frame && shown != 's' && !isAnimation(shown)) {
        error = "--frame needs keys that end on an animation (f, g or h), e.g. --keys f --frame 10";
        return false;
    }
    return true;
}

// --frames all: whole frames, every one, into a GIF.
static bool checkAllFrames(const Options& options, std::string& error)
{
    if (options.output.empty() || imageFormatOf(options.output) != ImageFormat::Gif) {
        error = "--frames all writes every frame into one animated picture: give -o NAME.gif";
        return false;
    }
    if (options.frame) {
        error = "--frame N and --frames all each choose the frames: give one of them";
        return false;
    }
    if (options.step || options.depth || options.history || options.timeline || hasStepKeys(options.keys)) {
        error = "--frames all draws whole frames: leave out --step, --depth, --history, --timeline and the keys " +
                stepKeyNames();
        return false;
    }
    return true;
}

// The first rule broken supplies the message, so the order decides which problem the user reads.
// --history and --timeline print text and can do without a picture file; everything else needs
// one.
static bool checkCombination(const Options& options, std::string& error)
{
    if (options.json && !options.history && !options.timeline) {
        error = "--json prints a pixel's history or the timeline: give --history X,Y or --timeline too";
        return false;
    }
    if (options.history && options.timeline) {
        error = "--history and --timeline each print on their own: give one of them";
        return false;
    }
    if (options.history && (options.step || options.depth || options.difference || hasStepKeys(options.keys))) {
        error = "--history tells of the whole frame's colours: leave out --step, --depth, --show and the keys " +
                stepKeyNames();
        return false;
    }
    if (options.output.empty() && !options.history && !options.timeline) {
        error = "no output file: give -o NAME.png or -o NAME.ppm";
        return false;
    }
    if (options.output.empty() && options.virtualPixels) {
        error = "--virtual says how to write the picture: give -o NAME.png or -o NAME.ppm too";
        return false;
    }
    // An empty name can reach this point only with --history or --timeline, so the ending is
    // checked only when a name was given.
    if (!options.output.empty() && imageFormatOf(options.output) == ImageFormat::Unknown) {
        error = "cannot tell the format of " + quoted(options.output) + ": name it .png, .ppm or .gif";
        return false;
    }
    if (options.allFrames && !checkAllFrames(options, error)) return false;
    // checkSceneScript uses the script without a null test when the scene shown is 's', so 's'
    // must not get through without --scene.
    if (options.scene.empty() && options.keys.find('s') != std::string::npos) {
        error = "key 's' in --keys shows a scene script: give --scene FILE.lua too";
        return false;
    }
    return checkFrame(options, error);
}

// Judges each value by itself. Rules between options wait until parseOptions has read the whole
// line, since a later argument may complete or contradict an earlier one. The counts start at 1,
// which leaves 0 free in Options to mean "not given".
bool takeOption(int option, const std::string& value, Options& options, std::string& error)
{
    switch (option) {
    case WindowOption:
        if (parseWindowSize(value, MaxWindowSide, options.width, options.height)) return true;
        error = "bad --window " + quoted(value) + ": give WIDTHxHEIGHT, each 1 ... " + std::to_string(MaxWindowSide) +
                ", e.g. 600x400";
        return false;
    case FrameOption:
        if (parseCount(value, AnimationFrames, options.frame)) return true;
        error = "bad --frame " + quoted(value) + ": an animation has frames 1 ... " + std::to_string(AnimationFrames);
        return false;
    case HistoryOption:
        if (parseHistory(value, options)) return true;
        error = "bad --history " + quoted(value) + ": give the virtual pixel as X,Y, e.g. 3,4";
        return false;
    case StepOption:
        if (parseStep(value, options)) return true;
        error = "bad --step " + quoted(value) + ": give a block as B, or B.K for K pixel tests into it, e.g. 2 or 2.15";
        return false;
    case FramesOption:
        // The assignment has the value true, so this one statement both sets the flag and reports
        // success.
        if (value == "all") return options.allFrames = true;
        error = "bad --frames " + quoted(value) + ": give --frames all, for every frame in one GIF";
        return false;
    case PixelSizeOption:
        if (parseCount(value, MaxPixelSize, options.pixelSize)) return true;
        error = "bad --pixel-size " + quoted(value) + ": give a virtual pixel size 1 ... " + std::to_string(MaxPixelSize) +
                ", e.g. 6";
        return false;
    case KeysOption: options.keys = value; return true;
    case TexturesOption: options.textures = value; return true;
    case OutputOption: options.output = value; return true;
    case VirtualOption: options.virtualPixels = true; return true;
    case JsonOption: options.json = true; return true;
    case DepthOption: options.depth = true; return true;
    case ShowOption:
        // goal and yours are pictures of an exercise's check (--exercise).
        if (value == "difference" || value == "goal" || value == "yours") {
            // Assigned both ways rather than only switched on, so a 'goal' taken after
            // 'difference' clears the flag again. 'goal' and 'yours' pass here, but parseOptions
            // refuses them when there is no --exercise.
            options.difference = value == "difference";
            options.show = value;
            return true;
        }
        error = "bad --show " + quoted(value) + ": the view --show draws is 'difference' (with --exercise also "
                "'goal' or 'yours')";
        return false;
    case TimelineOption: options.timeline = true; return true;
    case SceneOption:
        if (!value.empty()) {
            options.scene = value;
            return true;
        }
        error = "bad --scene '': give the scene script's file, e.g. --scene floor.lua";
        return false;
    // Returns without setting a message. Help and exercise do not arrive here from parseOptions,
    // which handles both before calling this function.
    default: return false;
    }
}

// An answer is drawn as the exercise sets the window up, from its first
// frame on, into a picture file.
static bool checkExerciseCombination(const Options& options, std::string& error)
{
    if (options.scene.empty() || options.output.empty()) {
        error = "--exercise draws an answer: give --scene ANSWER.lua and -o NAME.png too";
        return false;
    }
    // These tests compare values with the defaults in Options, so --window 600x400 counts as not
    // given. If a default there changes, the numbers here must change with it.
    if (!options.keys.empty() || options.history || options.timeline || options.step || options.depth ||
        options.width != 600 || options.height != 400 || options.pixelSize || options.allFrames) {
        error = "--exercise sets the window and its keys itself: leave out --window, --keys, --pixel-size, --frames, "
                "--history, --timeline, --step and --depth";
        return false;
    }
    if (imageFormatOf(options.output) != ImageFormat::Unknown) return true;
    error = "cannot tell the format of " + quoted(options.output) + ": name it .png or .ppm";
    return false;
}

// Works in two passes: readOptions hands each option to `take`, which stores it, and the
// combinations are checked once everything is stored. An exercise has its own set of rules;
// otherwise the keys are checked first and then the options against each other.
bool parseOptions(int argc, char** argv, Options& options, std::string& error)
{
    // options.show starts out as "yours", so its value alone cannot tell whether --show was on the
    // command line.
    bool showGiven = false;
    auto take = [&](int option, const std::string& value) {
        showGiven = showGiven || option == ShowOption;
        if (option == ExerciseOption) {
            options.exercise = value;
            if (!value.empty()) return true;
            error = "bad --exercise '': give the exercise's folder";
            return false;
        }
        if (option != HelpOption) return takeOption(option, value, options, error);
        options.help = true;
        return true;
    };
    if (!readOptions(argc, argv, SnapshotProgram, take, error)) return false;
    // Help has to return before the combination checks, or --help alone would be refused for
    // lacking an output file.
    if (options.help) return true;
    if (!options.exercise.empty()) return checkExerciseCombination(options, error);
    if (showGiven && !options.difference) {
        error = "--show " + options.show + " draws a picture of an exercise's check: give --exercise DIR --scene "
                "ANSWER.lua too";
        return false;
    }
    return checkKeys(options.keys, error) && checkCombination(options, error);
}

bool historyOnGrid(const Options& options, std::string& error)
{
    // Both limits are inclusive: with VirtWidth 30 the columns are 0 to 30, so 30 passes and 31 is
    // refused. Call this after the keys have been pressed, since the limits are read from the
    // current grid.
    if (options.historyX <= VirtWidth && options.historyY <= VirtHeight) return true;
    error = "--history " + options.historyPixel + " is off the grid, which has columns 0 ... " +
            std::to_string(VirtWidth) + " and rows 0 ... " + std::to_string(VirtHeight);
    return false;
}

// `forWhat` brings its own preposition: "for the pictures of" gives "no memory for the pictures of
// a 600 x 400 window".
std::string windowOutOfMemory(const Options& options, const std::string& forWhat)
{
    return "no memory " + forWhat + " a " + std::to_string(options.width) + " x " + std::to_string(options.height) +
           " window; give a smaller --window";
}
