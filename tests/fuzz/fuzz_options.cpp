// Feeds command lines to the snapshot program's option parser: the input is
// split at zero bytes into arguments. The parser must never crash, and a
// command line it accepts must hold only values the drawing can take.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "keys.h"
#include "options.h"
#include "image_format.h"
#include "scenario.h"
#include "shell.h"

static std::vector<std::string> arguments(const uint8_t* data, size_t size)
{
    std::vector<std::string> args = {"pixelpipe-snapshot"};
    std::string current;
    for (size_t i = 0; i < size && args.size() < 64; i++) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += (char)data[i];
        }
    }
    args.push_back(current);
    return args;
}

static void checkAccepted(const Options& o)
{
    fuzzCheck(o.width >= 1 && o.width <= MaxWindowSide && o.height >= 1 && o.height <= MaxWindowSide,
              "an accepted window size is 1 ... 16384 on each side");
    fuzzCheck(o.frame >= 0 && o.frame <= AnimationFrames, "an accepted frame is 1 ... 40, or none");
    for (unsigned char key : o.keys) fuzzCheck(commandOf(key, true) && key != 'q', "accepted keys are the window's");
    if (o.output.empty())
        fuzzCheck(o.history, "only a pixel's history goes without an output file");
    else
        fuzzCheck(imageFormatOf(o.output) != ImageFormat::Unknown, "an accepted output has a known format");
    fuzzCheck(!o.json || o.history, "JSON is the form of a history");
    fuzzCheck(!o.virtualPixels || !o.output.empty(), "--virtual is the form of an output file");
    bool showsScript = o.keys.find('s') != std::string::npos;
    fuzzCheck(!showsScript || !o.scene.empty(), "the key 's' comes with a scene script");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> args = arguments(data, size);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    Options options;
    std::string error;
    bool accepted = parseOptions((int)args.size(), argv.data(), options, error);
    fuzzCheck(accepted != !error.empty() || options.help, "a refusal always says why, and only a refusal");
    fuzzCheck(error.find('\n') == std::string::npos, "the reason is one line");
    if (accepted && !options.help) checkAccepted(options);   // --help stops the checks
    return 0;
}
