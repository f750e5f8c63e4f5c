// The page's comparison with the browser's GPU: the frame on the page
// recorded as the reference program records it, the replay's input handed
// to the page's WebGL2 code (gpu_compare.js), its pictures taken back and
// compared by the comparison library, causes and all. Only the drawing is
// the page's own; what is drawn and why pixels differ is decided here.
//
// The page calls, in order: pageCompareRecord (the frame and the replay's
// input), pageCompareReplay for each of the three replays (where WebGL
// reads its pictures into), pageCompareRun (the comparison as JSON), then
// at will pageComparePicture and pageCompareHistory.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "comparison.h"
#include "frame_record.h"
#include "framebuffer.h"
#include "shell.h"
#include "history_text.h"
#include "json_text.h"
#include "messages.h"
#include "replay_input.h"
#include "report.h"
#include "texel_rule.h"
#include "screen.h"

namespace {

// The readback of one replay: RGBA bytes and block numbers, GL's rows
// (bottom first), as WebGL's readPixels gives them.
struct Readback {
    std::vector<unsigned char> rgba;
    std::vector<unsigned> blocks;
};

struct PageComparison {
    ComparedFrame frame;
    ReplayInput input;
    Readback readback[3];   // natural, sample point, sample point and interpolation
    Replays gl;
    Comparison result;
    std::string renderer;
    int subpixelBits = 0;
    std::string text;
    std::vector<unsigned char> rgba;   // a picture for the page, top row first
} compared;

GlPicture pictureOf(const Readback& r, int columns, int rows)
{
    GlPicture g;
    g.picture.width = columns;
    g.picture.height = rows;
    g.picture.rgb.resize((size_t)columns * rows * 3);
    g.owner.reset(columns, rows);
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < columns; x++) {
            size_t from = (size_t)y * columns + x, to = (size_t)(rows - 1 - y) * columns + x;
            for (int c = 0; c < 3; c++) g.picture.rgb[3 * to + c] = r.rgba[4 * from + c];
            g.owner.at(x, y) = (int)r.blocks[from];
        }
    return g;
}

std::string blockJson(const ReplayBlock& b, int texture)
{
    return jsonOpen("block", std::to_string(b.block)) + jsonField("triangle", jsonTruth(b.triangle)) +
           jsonField("first", std::to_string(b.first)) + jsonField("count", std::to_string(b.count)) +
           jsonField("texturing", std::to_string((int)b.texturing)) + jsonField("texture", std::to_string(texture)) +
           jsonField("missing", jsonList(b.missingTexel, 3)) + jsonField("clamp", jsonTruth(b.clamp)) +
           jsonField("perspective", jsonTruth(b.perspective)) + "}";
}

// Where the page's code finds a texture's pixels in the program's memory.
std::string textureJson(const IMAGE& image)
{
    return jsonOpen("address", std::to_string((uintptr_t)image.data)) + jsonField("width", std::to_string(image.xsize)) +
           jsonField("height", std::to_string(image.ysize)) + "}";
}

}  // namespace

extern "C" {

// pixelpipe's texel rule in GLSL, for the page's fragment shader.
EMSCRIPTEN_KEEPALIVE const char* pageTexelRule()
{
    return TexelRuleGlsl;
}

// Records the frame on the page and returns the replay's input as JSON:
// {"grid": [columns, rows], "pixelSize", "corners": [address, floats],
// "floatsPerCorner" (clip x, y, z, w; r, g, b; s, t; virtual x, y),
// "blocks": [...], "textures": [{"address", "width", "height"}]}, each
// texture's pixels RGB bytes, first row at t = 0.
EMSCRIPTEN_KEEPALIVE const char* pageCompareRecord()
{
    compared.frame = recordComparedFrame(0);
    compared.input = replayInput(compared.frame);
    std::vector<const IMAGE*> images;
    std::string blocks, textures;
    for (const ReplayBlock& b : compared.input.blocks) {
        int texture = -1;
        if (b.texturing == Texturing::Texels) {
            size_t i = 0;
            while (i < images.size() && images[i] != b.image) i++;
            if (i == images.size()) images.push_back(b.image);
            texture = (int)i;
        }
        blocks += (blocks.empty() ? "" : ", ") + blockJson(b, texture);
    }
    for (const IMAGE* image : images) textures += (textures.empty() ? "" : ", ") + textureJson(*image);
    const std::vector<float>& corners = compared.input.corners;
    const int grid[2] = {compared.frame.columns(), compared.frame.rows()};
    compared.text = jsonOpen("grid", jsonList(grid, 2)) + jsonField("pixelSize", std::to_string(PixelSize)) +
                    jsonField("corners", "[" + std::to_string((uintptr_t)corners.data()) + ", " +
                                             std::to_string(corners.size()) + "]") +
                    jsonField("floatsPerCorner", std::to_string(FloatsPerCorner)) +
                    jsonField("blocks", "[" + blocks + "]") + jsonField("textures", "[" + textures + "]") + "}";
    return compared.text.c_str();
}

// Where replay `which` (0 natural, 1 sample point, 2 both conventions)
// is read into: part 0 its RGBA bytes, part 1 its block numbers.
EMSCRIPTEN_KEEPALIVE void* pageCompareReplay(int which, int part)
{
    Readback& r = compared.readback[which];
    size_t pixels = (size_t)compared.frame.columns() * compared.frame.rows();
    r.rgba.resize(pixels * 4);
    r.blocks.resize(pixels);
    return part == 0 ? (void*)r.rgba.data() : (void*)r.blocks.data();
}

// The comparison of the replays read back, as the reference program's JSON.
EMSCRIPTEN_KEEPALIVE const char* pageCompareRun(const char* renderer, int subpixelBits)
{
    int columns = compared.frame.columns(), rows = compared.frame.rows();
    compared.gl.natural = pictureOf(compared.readback[0], columns, rows);
    compared.gl.samplePoint = pictureOf(compared.readback[1], columns, rows);
    compared.gl.interpolation = pictureOf(compared.readback[2], columns, rows);
    compared.renderer = renderer;
    compared.subpixelBits = subpixelBits;
    compared.result = compare(compared.frame, compared.gl, subpixelBits);
    compared.text = comparisonJson(renderer, compared.frame, compared.result);
    return compared.text.c_str();
}

// RGBA bytes, top row first, of picture `which`: 0 pixelpipe's, 1 GL's,
// 2 the difference, 3 GL's at pixelpipe's sampling point, 4 GL's with
// pixelpipe's sampling point and interpolation, 5 the difference by cause.
EMSCRIPTEN_KEEPALIVE const unsigned char* pageComparePicture(int which)
{
    const RgbImage shown = which == 0   ? compared.frame.picture
                           : which == 1 ? compared.gl.natural.picture
                           : which == 2 ? differencePicture(compared.frame, compared.gl.natural)
                           : which == 3 ? compared.gl.samplePoint.picture
                           : which == 4 ? compared.gl.interpolation.picture
                                        : causePicture(compared.frame, compared.result);
    toRgba(shown, compared.rgba);
    return compared.rgba.data();
}

// The colours of the difference by cause: [{"cause", "colour": [r, g, b]}, ...].
EMSCRIPTEN_KEEPALIVE const char* pageCompareLegend()
{
    compared.text = causeLegendJson();
    return compared.text.c_str();
}

// Prints virtual pixel (x, y)'s history in the compared frame with its
// reference entry; a pixel off the grid prints one line.
EMSCRIPTEN_KEEPALIVE void pageCompareHistory(int x, int y)
{
    if (x < 0 || y < 0 || x >= compared.frame.columns() || y >= compared.frame.rows()) {
        message("pixel (%d, %d) is off the compared grid\n", x, y);
        return;
    }
    PixelHistory history = historyOf(x, y, compared.frame.record.frame);
    DifferingPixel p = comparePixel(compared.frame, compared.gl, compared.subpixelBits, x, y);
    message("%s", (historyText(history) + referenceText(compared.renderer, compared.gl, p)).c_str());
    fflush(stdout);
}
}
