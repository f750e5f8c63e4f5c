// pixelpipe-snapshot: the window's shell, scenes and pipeline without any
// window system. It starts as the window does, presses the given keys, and
// writes the picture the window would show (or one frame of an animation)
// to a PNG or PPM file. What the window would print goes to standard output,
// or, with --history, what the pipeline did at one virtual pixel.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "framebuffer.h"
#include "history.h"
#include "history_json.h"
#include "history_text.h"
#include "keys.h"
#include "messages.h"
#include "options.h"
#include "output_file.h"
#include "script_file.h"
#include "shell.h"
#include "user_scene.h"

static const char* const Program = "pixelpipe-snapshot";

// A script's failure names its own file and line, as a compiler's does,
// so it is printed without the program's name.
static int fail(int status, const std::string& message, bool named = true)
{
    fflush(stdout);
    if (named) fprintf(stderr, "%s: %s\n", Program, message.c_str());
    else fprintf(stderr, "%s\n", message.c_str());
    return status;
}

// `path` as seen from the current folder, so that it still names the same
// file after the program moves into the texture folder.
static std::string absolutePath(const std::string& path)
{
    if (path[0] == '/') return path;
    char here[4096];
    if (!getcwd(here, sizeof here)) return path;
    return std::string(here) + "/" + path;
}

// The scenes read their textures from the current folder.
static bool enterTextureFolder(const std::string& folder, std::string& error)
{
    if (chdir(folder.c_str()) == 0) return true;
    error = "texture folder " + quoted(folder) + ": " + strerror(errno) +
            "; give --textures the folder that holds clocktower.ppm and brick.ppm";
    return false;
}

// The picture shown, in screen pixels and in virtual pixels.
struct Shown {
    RgbImage picture, virtualPicture;

    void copy(const Framebuffer& f)
    {
        picture = f.shown();
        virtualPicture = f.shownVirtual();
    }
};

// Keeps a copy of frame `frame` (counted from 1) of the next frame drawn.
static void keepFrame(int frame, Shown& kept)
{
    Framebuffer& framebuffer = screenFramebuffer();
    int first = framebuffer.swaps() + 1;
    framebuffer.onSwap = [=, &kept](const Framebuffer& f) {
        if (f.swaps() - first + 1 == frame) kept.copy(f);
    };
}

// The scene script, if one is given: not printing its failures, which end
// the program.
static ScriptFile* script = nullptr;

static bool scriptFailed(std::string& error)
{
    if (!script || script->lastError().empty()) return false;
    error = script->lastError();
    return true;
}

// Start-up, then every key with the frame it asks for; false with the
// failure in `error` once a display of the scene script fails.
static bool draw(const Options& options, Shown& kept, std::string& error)
{
    const std::string& keys = options.keys;
    if (options.frame && keys.empty()) keepFrame(options.frame, kept);
    startFramebufferScreen(options.width, options.height);
    if (scriptFailed(error)) return false;
    for (size_t i = 0; i < keys.size(); i++) {
        if (options.frame && i + 1 == keys.size()) keepFrame(options.frame, kept);
        pressKey((unsigned char)keys[i]);
        if (scriptFailed(error)) return false;
    }
    if (!options.frame) kept.copy(screenFramebuffer());
    return true;
}

// The scene script is read before the program moves into the texture
// folder, and shown at start-up, as the window shows it.
static bool installScript(const Options& options, std::string& error)
{
    if (options.scene.empty()) return true;
    static ScriptFile file(options.scene, absolutePath(options.scene));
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
        error = "--history " + std::to_string(x) + "," + std::to_string(y) +
                " is off the grid, which has columns 0 ... " + std::to_string(VirtWidth) +
                " and rows 0 ... " + std::to_string(VirtHeight);
        return false;
    }
    PixelHistory history = historyOf(x, y, options.frame);
    const unsigned char* colour = shown.at(x, shown.height - 1 - y);
    fputs((options.json ? historyJson(history, colour) : historyText(history)).c_str(), stdout);
    return true;
}

int main(int argc, char** argv)
{
    Workbench = true;
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) return fail(2, error);
    if (options.help) {
        fputs(usageText().c_str(), stdout);
        return 0;
    }
    std::string output = options.output.empty() ? "" : absolutePath(options.output);
    if (!installScript(options, error)) return fail(1, error);
    if (!enterTextureFolder(options.textures, error)) return fail(1, error);
    std::optional<QuietMessages> quiet;
    if (options.history) quiet.emplace();   // the history replaces the messages
    Shown shown;
    bool drawn = draw(options, shown, error);
    quiet.reset();
    fflush(stdout);
    if (!drawn) return fail(1, error, false);
    if (!checkScriptFrame(options, error)) return fail(2, error);
    if (options.history && !printHistory(options, shown.virtualPicture, error)) return fail(2, error);
    if (options.output.empty()) return 0;
    if (!writeImageFile(output, options.virtualPixels ? shown.virtualPicture : shown.picture, error))
        return fail(1, error);
    return 0;
}
