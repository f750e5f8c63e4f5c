// Feeds any text to the reader of an exercise's check.lua. A refusal is
// one line naming check.lua and, where a setting or the script is at
// fault, its line; accepted settings hold a window within the limit, only
// the keys an exercise may press, frames from 1 to 40 in order and once
// each, and a known reveal.
#include <cstdint>
#include <string>

#include "check_settings.h"
#include "fuzz_support.h"
#include "keys.h"
#include "scene_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = (stdoutToScratchFile(), true);
    (void)started;
    std::string text(reinterpret_cast<const char*>(data), size);
    CheckSettings settings;
    std::string error;
    if (!readCheckSettings("check.lua", text, settings, error)) {
        fuzzCheck(error.rfind("check.lua:", 0) == 0, "a refusal names check.lua");
        fuzzCheck(error.find_first_of("\n\r") == std::string::npos, "a refusal is one line");
        return 0;
    }
    fuzzCheck(settings.width >= 1 && settings.width <= MaxExerciseSide && settings.height >= 1 &&
                  settings.height <= MaxExerciseSide,
              "the window is within the limit");
    for (unsigned char key : settings.keys) {
        const KeyCommand* command = commandOf(key, true);
        fuzzCheck(command && !command->choosesScene && !command->workbenchOnly && key != 'q',
                  "only keys that leave the scene and the step alone");
    }
    for (size_t i = 0; i < settings.frames.size(); i++) {
        fuzzCheck(settings.frames[i] >= 1 && settings.frames[i] <= AnimationFrames, "frames from 1 to 40");
        fuzzCheck(i == 0 || settings.frames[i - 1] < settings.frames[i], "frames in order, once each");
    }
    fuzzCheck(!settings.allFrames || settings.frames.empty(), "all frames or a list");
    return 0;
}
