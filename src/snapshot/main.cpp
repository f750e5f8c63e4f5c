// pixelpipe-snapshot: the window's shell, scenes and pipeline without any
// window system. It starts as the window does, presses the given keys, and
// writes the picture the window would show (or one frame of an animation)
// to a PNG or PPM file. What the window would print goes to standard output,
// or, with --history, what the pipeline did at one virtual pixel.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "framebuffer.h"
#include "history.h"
#include "history_json.h"
#include "history_text.h"
#include "keys.h"
#include "libImage.h"
#include "messages.h"
#include "options.h"
#include "output_file.h"
#include "quoted.h"
#include "script_file.h"
#include "shell.h"
#include "standard_streams.h"
#include "temporary_file.h"
#include "user_scene.h"

static const char* const Program = "pixelpipe-snapshot";

// A script's failure names its own file and line, as a compiler's does,
// so it is said without the program's name.
static bool failureNamesItsScript = false;

static int say(int status, const std::string& message)
{
    if (failureNamesItsScript) fprintf(stderr, "%s\n", message.c_str());
    else fprintf(stderr, "%s: %s\n", Program, message.c_str());
    return status;
}

// What was printed comes first, as it happened first.
static int fail(int status, const std::string& message)
{
    fflush(stdout);
    return say(status, message);
}

// The scenes' texture names are opened relative to this folder; the
// process stays where it was started, so -o means what the user typed.
static bool openTextureFolder(const std::string& folder, std::string& error)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        setTextureFolder(fd);
        return true;
    }
    error = "texture folder " + quoted(folder) + ": " + strerror(errno) +
            "; give --textures the folder that holds clocktower.ppm and brick.ppm";
    return false;
}

// The picture shown, in screen pixels and in virtual pixels.
struct Shown {
    RgbImage picture, virtualPicture;
};

// Takes frame `frame` (counted from 1) of the next frame drawn; the frames
// after it are then drawn into no picture at all.
static void keepFrame(int frame, Shown& kept)
{
    Framebuffer& framebuffer = screenFramebuffer();
    int first = framebuffer.swaps() + 1;
    framebuffer.onSwap = [=, &kept, &framebuffer](const Framebuffer& f) {
        if (f.swaps() - first + 1 == frame) framebuffer.releasePictures(kept.picture, kept.virtualPicture);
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

// The scene script, if one is given: it does not print its failures, which
// end the program.
static ScriptFile* script = nullptr;

static bool scriptFailed()
{
    return script && !script->lastError().empty();
}

// Start-up, then every key with the frame it asks for, until a display of
// the scene script fails.
static Shown draw(const Options& options)
{
    Shown kept;
    const std::string& keys = options.keys;
    choosePictures(options);
    if (options.frame && keys.empty()) keepFrame(options.frame, kept);
    startFramebufferScreen(options.width, options.height);
    for (size_t i = 0; i < keys.size() && !scriptFailed(); i++) {
        if (options.frame && i + 1 == keys.size()) keepFrame(options.frame, kept);
        pressKey((unsigned char)keys[i]);
    }
    if (!options.frame) screenFramebuffer().releasePictures(kept.picture, kept.virtualPicture);
    return kept;
}

// The scene script is read once the command line is, and shown at
// start-up, as the window shows it.
static bool installScript(const Options& options, std::string& error)
{
    if (options.scene.empty()) return true;
    static ScriptFile file(options.scene, options.scene);
    file.printErrors = false;
    file.reload();
    if (!file.readProblem().empty()) {
        error = file.readProblem();
        return false;
    }
    script = &file;
    setUserScene(script);
    CurrScenario = 's';
    return true;
}

// A frame asked of a script must be one it draws.
static bool checkScriptFrame(const Options& options, std::string& error)
{
    if (!options.frame || CurrScenario != 's' || options.frame <= script->frames()) return true;
    error = "bad --frame " + std::to_string(options.frame) + ": " + script->name() + " draws " +
            std::to_string(script->frames()) + (script->frames() == 1 ? " frame" : " frames");
    return false;
}

// The history of the pixel asked for in the frame drawn; false with the
// problem in `error` if the pixel is off the grid the keys leave.
static bool printHistory(const Options& options, const RgbImage& shown, std::string& error)
{
    int x = options.historyX, y = options.historyY;
    if (x > VirtWidth || y > VirtHeight) {
        error = "--history " + options.historyPixel + " is off the grid, which has columns 0 ... " +
                std::to_string(VirtWidth) + " and rows 0 ... " + std::to_string(VirtHeight);
        return false;
    }
    PixelHistory history = historyOf(x, y, options.frame);
    const unsigned char* colour = shown.at(x, shown.height - 1 - y);
    message("%s", (options.json ? historyJson(history, colour) : historyText(history)).c_str());
    return true;
}

// What was asked for, once the command line is read: 0, or the status of
// the failure, said in `error`.
static int snapshot(const Options& options, std::string& error)
{
    if (!installScript(options, error) || !openTextureFolder(options.textures, error)) return 1;
    std::optional<QuietMessages> quiet;
    if (options.history) quiet.emplace();   // the history replaces the messages
    Shown shown;
    try {
        shown = draw(options);
    } catch (const std::bad_alloc&) {
        error = "no memory for the pictures of a " + std::to_string(options.width) + " x " +
                std::to_string(options.height) + " window; give a smaller --window";
        return 1;
    }
    quiet.reset();
    if (scriptFailed()) {
        error = script->lastError();
        failureNamesItsScript = true;
        return 1;
    }
    if (!checkScriptFrame(options, error)) return 2;
    try {
        if (options.history && !printHistory(options, shown.virtualPicture, error)) return 2;
    } catch (const std::bad_alloc&) {
        error = "no memory for the history of pixel " + options.historyPixel;
        return 1;
    }
    const RgbImage& picture = options.virtualPixels ? shown.virtualPicture : shown.picture;
    if (!options.output.empty() && !writeImageFile(options.output, picture, error)) return 1;
    return 0;
}

int main(int argc, char** argv)
{
    openClosedStandardStreams();
    ignoreBrokenPipes();
    signal(SIGXFSZ, SIG_IGN);   // a file-size limit is then a write error (EFBIG)
    removeTemporaryFileOnSignals();
    Workbench = true;
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) return fail(2, error);
    int status = 0;
    if (options.help) message("%s", usageText().c_str());
    else status = snapshot(options, error);
    if (status) return fail(status, error);
    if (!finishStandardOutput(messageFailure(), error)) return say(1, error);   // stdout is closed now
    return 0;
}
