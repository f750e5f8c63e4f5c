// pixelpipe-snapshot: the window's shell, scenes and pipeline without any
// window system. It starts as the window does, presses the given keys, and
// writes the picture the window would show (or one frame of an animation)
// to a PNG or PPM file. What the window would print goes to standard output.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "framebuffer.h"
#include "options.h"
#include "output_file.h"

static const char* const Program = "pixelpipe-snapshot";

static int fail(int status, const std::string& message)
{
    fflush(stdout);
    fprintf(stderr, "%s: %s\n", Program, message.c_str());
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

// Keeps a copy of frame `frame` (counted from 1) of the next frame drawn.
static void keepFrame(int frame, bool virtualPixels, RgbImage& kept)
{
    Framebuffer& framebuffer = screenFramebuffer();
    int first = framebuffer.swaps() + 1;
    framebuffer.onSwap = [=, &kept](const Framebuffer& f) {
        if (f.swaps() - first + 1 == frame) kept = virtualPixels ? f.shownVirtual() : f.shown();
    };
}

// Start-up, then every key with the frame it asks for.
static RgbImage draw(const Options& options)
{
    RgbImage kept;
    const std::string& keys = options.keys;
    if (options.frame && keys.empty()) keepFrame(options.frame, options.virtualPixels, kept);
    startFramebufferScreen(options.width, options.height);
    for (size_t i = 0; i < keys.size(); i++) {
        if (options.frame && i + 1 == keys.size()) keepFrame(options.frame, options.virtualPixels, kept);
        pressKey((unsigned char)keys[i]);
    }
    if (options.frame) return kept;
    const Framebuffer& framebuffer = screenFramebuffer();
    return options.virtualPixels ? framebuffer.shownVirtual() : framebuffer.shown();
}

int main(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) return fail(2, error);
    if (options.help) {
        fputs(UsageText, stdout);
        return 0;
    }
    std::string output = absolutePath(options.output);
    if (!enterTextureFolder(options.textures, error)) return fail(1, error);
    RgbImage picture = draw(options);
    fflush(stdout);
    if (!writeImageFile(output, picture, error)) return fail(1, error);
    return 0;
}
