// Feeds command lines to the option parsers of the snapshot program and of
// the reference program: the input is split at zero bytes into arguments.
// A parser must never crash, and a command line it accepts must hold only
// values the drawing can take.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "keys.h"
#include "options.h"
#include "image_format.h"
#include "reference_options.h"
#include "scenario.h"
#include "shell.h"

// Both parsers get the same argument list, built once per input. LLVMFuzzerTestOneInput passes it
// to parseOptions and then to parseReferenceOptions, and after each call checks that the result
// and the error text agree. Accepted snapshot options go through checkAccepted, which begins with
// checkScene; the reference program's scene options get checkScene alone, followed by checks on
// its two picture files.
static std::vector<std::string> arguments(const uint8_t* data, size_t size)
{
    std::vector<std::string> args = {"pixelpipe-snapshot"};
    std::string current;
    // The cap ends the splitting at 64 strings, program name included, and drops the remaining
    // bytes; the push after the loop can make it 65.
    for (size_t i = 0; i < size && args.size() < 64; i++) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += (char)data[i];
        }
    }
    // What follows the last zero byte is an argument too, so an empty input still yields one empty
    // argument after the program name.
    args.push_back(current);
    return args;
}

static void checkScene(const Options& o)
{
    fuzzCheck(o.width >= 1 && o.width <= MaxWindowSide && o.height >= 1 && o.height <= MaxWindowSide,
              "an accepted window size is 1 ... 16384 on each side");
    // Zero passes here because it stands for no frame given; the pixel size below works the same
    // way.
    fuzzCheck(o.frame >= 0 && o.frame <= AnimationFrames, "an accepted frame is 1 ... 40, or none");
    fuzzCheck(o.pixelSize >= 0 && o.pixelSize <= MaxPixelSize, "an accepted pixel size is 1 ... 40, or none");
    for (unsigned char key : o.keys) fuzzCheck(commandOf(key, true) && key != 'q', "accepted keys are the window's");
}

static void checkAccepted(const Options& o)
{
    checkScene(o);
    if (o.output.empty())
        fuzzCheck(o.history || o.timeline, "only a pixel's history or the timeline goes without an output file");
    else
        fuzzCheck(imageFormatOf(o.output) != ImageFormat::Unknown, "an accepted output has a known format");
    fuzzCheck(!o.allFrames || (imageFormatOf(o.output) == ImageFormat::Gif && !o.frame && !o.step && !o.depth),
              "every frame goes into a GIF, whole, and alone");
    fuzzCheck(!o.json || o.history || o.timeline, "JSON is the form of a history or a timeline");
    fuzzCheck(!o.history || !o.timeline, "a history and a timeline are not printed together");
    if (o.step)
        fuzzCheck(o.stepBlock >= 1 && o.stepTest >= -1 && !o.history, "a step names a block from 1, and no history");
    fuzzCheck(!o.virtualPixels || !o.output.empty(), "--virtual is the form of an output file");
    bool showsScript = o.keys.find('s') != std::string::npos;
    fuzzCheck(!showsScript || !o.scene.empty(), "the key 's' comes with a scene script");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> args = arguments(data, size);
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must neither grow nor go away while argv
    // is in use.
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    Options options;
    std::string error;
    bool accepted = parseOptions((int)args.size(), argv.data(), options, error);
    // Without help, exactly one of the two may hold: accepted with an empty error, or refused with
    // a text. Accepted with a text gives true != true and fails.
    fuzzCheck(accepted != !error.empty() || options.help, "a refusal always says why, and only a refusal");
    fuzzCheck(error.find('\n') == std::string::npos, "the reason is one line");
    if (accepted && !options.help) checkAccepted(options);   // --help stops the checks

    ReferenceOptions reference;
    // Otherwise a refusal by the first parser would leave its text behind and make an acceptance
    // by the second look wrong.
    error.clear();
    accepted = parseReferenceOptions((int)args.size(), argv.data(), reference, error);
    fuzzCheck(accepted != !error.empty() || reference.scene.help, "a refusal always says why, and only a refusal");
    fuzzCheck(error.find('\n') == std::string::npos, "the reason is one line");
    if (!accepted || reference.scene.help) return 0;
    checkScene(reference.scene);
    for (const std::string* picture : {&reference.scene.output, &reference.diff})
        fuzzCheck(picture->empty() || imageFormatOf(*picture) != ImageFormat::Unknown,
                  "an accepted picture file has a known format");
    // Either picture is enough, the output or the difference.
    fuzzCheck(!reference.scene.virtualPixels || !reference.scene.output.empty() || !reference.diff.empty(),
              "--virtual only with a picture to write");
    return 0;
}
