// Everything is checked before anything is drawn, so a usage error prints
// one line and nothing else.
#include "reference_options.h"

#include <sys/stat.h>

#include <cstdlib>

#include "image_format.h"
#include "keys.h"
#include "quoted.h"

std::string referenceUsageText()
{
    return "Usage: pixelpipe-reference [OPTION]...\n"
           "Draws a frame of pixelpipe's scene again with a real OpenGL pipeline (Mesa's\n"
           "software GL, offscreen, no display needed), compares the two pictures pixel\n"
           "by pixel and says why each differing pixel differs. Prints GL's renderer,\n"
           "the counts and the causes.\n"
           "\n" +
           optionHelp(ReferenceProgram) +
           "\n"
           "Causes: sample_point, perspective, fill_rule, rounding, clipping, depth_tie,\n"
           "texel_boundary, buffer_edge, unexplained.\n"
           "Exit status: 0 done, 1 failure (GL, files, a script), 2 usage error.\n";
}

namespace {

// Switches on the convention for each name in a comma-separated list. The names are those of the
// causes, so perspective sets `interpolation` and clipping sets `unclipped`. Order and repeats
// make no difference; an unknown or empty name fails the whole list.
bool parseAlign(const std::string& list, Conventions& align)
{
    size_t start = 0;
    // `<=` gives a trailing comma its empty last name, which is refused: "clipping," has 9
    // characters, `start` becomes 9, and the name found there is "". Without the comma, `start` is
    // 9 against a size of 8 and the loop ends.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string name = list.substr(start, end - start);
        if (name == "sample_point") align.samplePoint = true;
        else if (name == "perspective") align.interpolation = true;
        else if (name == "clipping") align.unclipped = true;
        else return false;
        start = end + 1;
    }
    return true;
}

bool checkPicture(const char* option, const std::string& path, std::string& error)
{
    // An empty path means the option was not given, which is fine.
    if (path.empty() || imageFormatOf(path) != ImageFormat::Unknown) return true;
    error = "cannot tell the format of " + quoted(path) + " (" + option + "): name it .png or .ppm";
    return false;
}

// Where `path` is or would be written: its folder resolved, so that
// "x.png", "./x.png" and a link to it are one place; the path as given if
// its folder does not resolve either.
std::string resolvedPath(const std::string& path)
{
    std::string resolved = path;
    // This succeeds only for a path that exists. realpath allocates the result, so it has to be
    // freed here.
    if (char* whole = realpath(path.c_str(), nullptr)) {
        resolved = whole;
        free(whole);
        return resolved;
    }
    size_t slash = path.rfind('/');
    // "x.png" gives the folder "." and "out/x.png" gives "out/". Keeping the slash makes the
    // folder of "/x.png" the root and not an empty string.
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    if (char* whole = realpath(folder.c_str(), nullptr)) {
        resolved = std::string(whole) + "/" + path.substr(slash == std::string::npos ? 0 : slash + 1);
        free(whole);
    }
    return resolved;
}

// Whether two pictures would be written to one file, the second over the
// first.
bool sameFile(const std::string& one, const std::string& other)
{
    // A picture that is not asked for cannot collide, so leaving out both options passes.
    if (one.empty() || other.empty()) return false;
    if (one == other) return true;
    struct stat first, second;
    // When both files exist, device and inode decide, which also finds two hard links to one file,
    // whose resolved paths differ. Otherwise only the resolved paths can be compared.
    if (stat(one.c_str(), &first) == 0 && stat(other.c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return resolvedPath(one) == resolvedPath(other);
}

}  // namespace

// Reads the options one by one through `take`, then checks what depends on several of them
// together. The first check that fails supplies the single error line.
bool parseReferenceOptions(int argc, char** argv, ReferenceOptions& options, std::string& error)
{
    Options& scene = options.scene;
    // Handles the options that are this program's own or need no value, and passes the others to
    // takeOption, which fills `scene`. False means a refused value, with the reason in `error`.
    auto take = [&](int option, const std::string& value) {
        switch (option) {
        case HelpOption: scene.help = true; return true;
        case DiffOption: options.diff = value; return true;
        case DiffByOption:
            options.diffByCause = value == "cause";
            if (value == "cause" || value == "kind") return true;
            error = "bad --diff-by " + quoted(value) + ": give kind or cause";
            return false;
        case AlignOption:
            if (parseAlign(value, options.align)) return true;
            error = "bad --align " + quoted(value) + ": give sample_point, perspective, clipping or a list of them, "
                    "e.g. sample_point,perspective";
            return false;
        default: return takeOption(option, value, scene, error);
        }
    };
    if (!readOptions(argc, argv, ReferenceProgram, take, error)) return false;
    // Help is printed whatever else was given, so the checks below are skipped.
    if (scene.help) return true;
    if (hasStepKeys(scene.keys)) {
        error = "the comparison is of whole frames: leave out the step keys " + stepKeyNames();
        return false;
    }
    // Without a picture to write, --virtual would have no effect; either of the two files is
    // enough.
    if (scene.virtualPixels && scene.output.empty() && options.diff.empty()) {
        error = "--virtual says how to write the pictures: give -o NAME.png or --diff NAME.png too";
        return false;
    }
    // writePictures writes -o first and --diff second, so a shared file would keep only the second
    // picture.
    if (sameFile(scene.output, options.diff)) {
        error = "-o " + quoted(scene.output) + " and --diff " + quoted(options.diff) +
                " are the same file: give each picture a name of its own";
        return false;
    }
    // The chain stops at its first failure, so `error` keeps that reason.
    return checkKeys(scene.keys, error) && checkFrame(scene, error) &&
           checkPicture("-o", scene.output, error) && checkPicture("--diff", options.diff, error);
}
