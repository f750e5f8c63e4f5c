// Everything is checked before anything is drawn, so a usage error prints
// one line and nothing else.
#include "reference_options.h"

#include <sys/stat.h>

#include <cstdlib>

#include "image_format.h"
#include "keys.h"
#include "quoted.h"

const char* const ReferenceUsageText =
    "Usage: pixelpipe-reference [OPTION]...\n"
    "Draws a frame of pixelpipe's scene again with a real OpenGL pipeline (Mesa's\n"
    "software GL, offscreen, no display needed), compares the two pictures pixel\n"
    "by pixel and says why each differing pixel differs. Prints GL's renderer,\n"
    "the counts and the causes.\n"
    "\n"
    "  --window WxH     window size in screen pixels (default 600x400)\n"
    "  --keys KEYS      the window's keys, pressed in order, e.g. 'c', 'tg', '/c'\n"
    "  --frame N        frame N (1 ... 40) of the animation the keys end on,\n"
    "                   instead of the last one\n"
    "  --pixel-size N   start at virtual pixel size N (1 ... 40) instead of 20\n"
    "  --textures DIR   folder holding clocktower.ppm and brick.ppm (default .)\n"
    "  --scene FILE     a scene script in Lua, shown at start-up and by the key s\n"
    "  -o, --output FILE  GL's picture at the window's scale with its grid\n"
    "                   (.png or .ppm)\n"
    "  --diff FILE      the difference picture: same pixels grey, only in\n"
    "                   pixelpipe magenta, only in GL cyan, colour differs yellow\n"
    "  --diff-by WHAT   kind (as above, the default) or cause: each differing\n"
    "                   pixel in its cause's colour, as the legend line says\n"
    "  --virtual        write -o and --diff with one pixel a virtual pixel,\n"
    "                   without the grid\n"
    "  --align LIST     GL follows pixelpipe's conventions in -o and --diff:\n"
    "                   sample_point (sample at integer virtual coordinates),\n"
    "                   perspective (interpolate as pixelpipe does), clipping\n"
    "                   (draw pixelpipe's triangles unclipped), comma-separated;\n"
    "                   the counts are always GL's own\n"
    "  --json           print the comparison as one JSON object\n"
    "  --history X,Y    print what pixelpipe did at virtual pixel (X, Y) and\n"
    "                   what GL drew there (with --json as JSON)\n"
    "  -h, --help       show this help and exit\n"
    "\n"
    "Causes: sample_point, perspective, fill_rule, rounding, clipping, depth_tie,\n"
    "texel_boundary, buffer_edge, unexplained.\n"
    "Exit status: 0 done, 1 failure (GL, files, a script), 2 usage error.\n";

namespace {

enum { DiffOption = OwnOptions, AlignOption, DiffByOption };

// The snapshot's options but those that draw less than the whole frame or
// another picture of it, and this program's own.
std::vector<struct option> optionTable()
{
    std::vector<struct option> table;
    for (const struct option& o : SnapshotOptions)
        if (o.val != StepOption && o.val != DepthOption && o.val != TimelineOption && o.val != FramesOption)
            table.push_back(o);
    table.push_back({"diff", required_argument, nullptr, DiffOption});
    table.push_back({"align", required_argument, nullptr, AlignOption});
    table.push_back({"diff-by", required_argument, nullptr, DiffByOption});
    return table;
}

bool parseAlign(const std::string& list, Conventions& align)
{
    size_t start = 0;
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
    if (char* whole = realpath(path.c_str(), nullptr)) {
        resolved = whole;
        free(whole);
        return resolved;
    }
    size_t slash = path.rfind('/');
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
    if (one.empty() || other.empty()) return false;
    if (one == other) return true;
    struct stat first, second;
    if (stat(one.c_str(), &first) == 0 && stat(other.c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return resolvedPath(one) == resolvedPath(other);
}

}  // namespace

bool parseReferenceOptions(int argc, char** argv, ReferenceOptions& options, std::string& error)
{
    Options& scene = options.scene;
    auto take = [&](int option, const std::string& value) {
        switch (option) {
        case 'h': scene.help = true; return true;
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
    if (!readOptions(argc, argv, optionTable(), take, error)) return false;
    if (scene.help) return true;
    if (hasStepKeys(scene.keys)) {
        error = "the comparison is of whole frames: leave out the step keys " + stepKeyNames();
        return false;
    }
    if (scene.virtualPixels && scene.output.empty() && options.diff.empty()) {
        error = "--virtual says how to write the pictures: give -o NAME.png or --diff NAME.png too";
        return false;
    }
    if (sameFile(scene.output, options.diff)) {
        error = "-o " + quoted(scene.output) + " and --diff " + quoted(options.diff) +
                " are the same file: give each picture a name of its own";
        return false;
    }
    return checkKeys(scene.keys, error) && checkFrame(scene, error) &&
           checkPicture("-o", scene.output, error) && checkPicture("--diff", options.diff, error);
}
