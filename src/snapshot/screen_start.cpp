/*
 * Starts the screen and replays the keys, calling `beforeLast` just before the last display: ahead
 * of start-up without keys, otherwise ahead of the final key.
 */
#include "screen_start.h"

#include "framebuffer.h"
#include "messages.h"
#include "scene_option.h"
#include "shell.h"

void startScreen(const Options& options)
{
    startFramebufferScreen(options.width, options.height);
    if (!options.pixelSize) return;
    QuietMessages quiet;   // "pixel size now N" belongs to the keys
    setPixelSize(options.pixelSize);
}

void showAfterKeys(const Options& options, const std::function<bool()>& beforeLast)
{
    showOneFrame(options.frame);
    const std::string& keys = options.keys;
    if (keys.empty()) beforeLast();
    startScreen(options);
    // A failed script ends the replay early, and `beforeLast` may then never run.
    for (size_t i = 0; i < keys.size() && !sceneScriptFailed(); i++) {
        if (i + 1 == keys.size() && !beforeLast())
            keyCallback((unsigned char)keys[i], 0, 0);
        else
            pressKey((unsigned char)keys[i]);
    }
}
