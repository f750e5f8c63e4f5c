// pixelpipe-reference: a frame of pixelpipe's scene, drawn again by a real
// OpenGL pipeline from the corners pixelpipe's transform produced, compared
// pixel by pixel, with the cause of every difference. No window system: EGL
// on Mesa's surfaceless platform with its software rasteriser.
#include <cstdio>
#include <new>
#include <string>

#include "comparison.h"
#include "frame_record.h"
#include "framebuffer.h"
#include "gl_side.h"
#include "history.h"
#include "history_json.h"
#include "history_text.h"
#include "keys.h"
#include "messages.h"
#include "output_file.h"
#include "program.h"
#include "reference_options.h"
#include "report.h"
#include "scene_option.h"
#include "screen_start.h"
#include "shell.h"
#include "texture_folder.h"

// Start-up as in the window, then every key with the frame it asks for,
// but for the last key's frame: the recorder draws that one, from the state
// the window drew it from. The frames before it are drawn, since a frame can
// leave state a later one reads (the colour a scene sets last).
static void pressKeys(const Options& scene)
{
    QuietMessages quiet;
    screenFramebuffer().keepPictures(false, true);   // the comparison reads only the virtual picture
    showAfterKeys(scene, [] { return false; });
}

// pixelpipe's history of the pixel, with GL's entry for it.
static void printHistory(const Options& scene, const ComparedFrame& frame, const GlSide& gl)
{
    PixelHistory history = historyOf(scene.historyX, scene.historyY, scene.frame);
    int x = scene.historyX, y = scene.historyY;
    DifferingPixel p = comparePixel(frame, gl.pictures, gl.subpixelBits, x, y);
    const std::string& renderer = gl.renderer;
    if (!scene.json) {
        message("%s", (historyText(history) + referenceText(renderer, gl.pictures, p)).c_str());
        return;
    }
    std::string json = historyJson(history, frame.picture.at(x, frame.rows() - 1 - y));
    json.resize(json.rfind('}'));   // the object stays open for one more field
    message("%s", (json + ", \"reference\": " + referenceJson(renderer, gl.pictures, p) + "}\n").c_str());
}

// A picture of virtual pixels as asked: as it is, or at the window's scale
// with the grid where the window shows it.
static RgbImage shownAs(const ReferenceOptions& options, const RgbImage& virtualPixels)
{
    return options.scene.virtualPixels ? virtualPixels : screenFramebuffer().enlarged(virtualPixels, Grid != 0);
}

static bool writePictures(const ReferenceOptions& options, const ComparedFrame& frame, const GlSide& gl,
                          const Comparison& c, std::string& error)
{
    const std::string &output = options.scene.output, &diff = options.diff;
    if (!output.empty() && !writeImageFile(output, shownAs(options, gl.aligned.picture), error)) return false;
    if (diff.empty()) return true;
    RgbImage marked = options.diffByCause ? causePicture(frame, c) : differencePicture(frame, gl.aligned);
    return writeImageFile(diff, shownAs(options, marked), error);
}

static int compareFrameOrThrow(const ReferenceOptions& options, std::string& error)
{
    const Options& scene = options.scene;
    bool scriptRead = scene.scene.empty() || useSceneScript(scene.scene, false, error);
    if (!scriptRead || !openTextureFolder(scene.textures, error)) return 1;
    pressKeys(scene);
    if (int status = checkSceneScript(scene.frame, error)) return status;
    if (scene.history && !historyOnGrid(scene, error)) return 2;
    ComparedFrame frame = recordComparedFrame(scene.frame);
    GlSide gl;
    if (!drawWithGl(frame, options.align, gl, error)) return 1;
    Comparison c = compare(frame, gl.pictures, gl.subpixelBits);
    if (scene.history) {
        printHistory(scene, frame, gl);
    } else {
        const std::string& r = gl.renderer;
        message("%s", (scene.json ? comparisonJson(r, frame, c) : comparisonText(r, frame, c)).c_str());
        if (options.diffByCause && !options.diff.empty() && !scene.json)
            message("legend of %s: same pixels grey, %s\n", options.diff.c_str(), causeLegend().c_str());
    }
    return writePictures(options, frame, gl, c, error) ? 0 : 1;
}

// What was asked for, once the command line is read: 0, or the status of
// the failure, said in `error`. Memory that cannot be had is such a
// failure, not the end of the process.
static int compareFrame(const ReferenceOptions& options, std::string& error)
{
    try {
        return compareFrameOrThrow(options, error);
    } catch (const std::bad_alloc&) {
        error = windowOutOfMemory(options.scene, "to compare");
        return 1;
    }
}

int main(int argc, char** argv)
{
    // The keys are the snapshot program's, 's' among them.
    setWorkbench(true);
    return runProgram("pixelpipe-reference", [&](std::string& error) {
        ReferenceOptions options;
        if (!parseReferenceOptions(argc, argv, options, error)) return 2;
        if (!options.scene.help) return compareFrame(options, error);
        message("%s", referenceUsageText().c_str());
        return 0;
    });
}
