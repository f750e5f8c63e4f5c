// Both pictures are caught from the pipeline's pixel sets in redraws that
// reach no screen; which one is drawn is the only thing that differs.
#include "stage_difference.h"

#include <algorithm>

#include "listener.h"
#include "scenario.h"
#include "screen.h"
#include "screen_colour.h"
#include "shell.h"
#include "stages.h"
#include "stepping.h"
#include "text_format.h"

namespace {

// Finds where the scene's own stages change the picture. differenceFromPipeline redraws one frame
// twice, with a PictureCatcher each time, and gives each pixel a kind by comparing the two
// catches; differenceText and differenceColour turn that result into a line and into colours
// without another redraw. A kind's number indexes this colour table, the names and the counts, so
// their order must follow PixelDifference.
const float KindColours[PixelDifferenceKinds][3] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 0}};

// The colours one frame sets, and where it sets any.
struct CaughtPicture {
    std::vector<float> rgb;
    std::vector<char> set;
    bool staged = false;
};

class PictureCatcher : public FrameListener {
public:
    explicit PictureCatcher(int frame) : caught(frame) {}

    bool drawsIn(int f) override { return f == caught; }
    void blockStarts(const BlockStart&) override { picture.staged = picture.staged || Stages; }
    bool walks(const BlockStart&) override { return false; }

    bool cleared() override
    {
        if (frame != caught) return false;
        size_t pixels = (size_t)(VirtWidth + 1) * (VirtHeight + 1);
        // Each clear starts the picture over, so only what is set after the frame's last clear
        // remains; both vectors stay empty if none comes, and pixelSet then ignores its pixels.
        picture.rgb.assign(pixels * 3, 1.0f);
        picture.set.assign(pixels, 0);
        return false;
    }

    bool pixelSet(int x, int y, const float* rgb) override
    {
        if (frame != caught || picture.set.empty()) return false;
        size_t i = (size_t)y * (VirtWidth + 1) + x;
        std::copy(rgb, rgb + 3, &picture.rgb[i * 3]);
        picture.set[i] = 1;
        return false;
    }

    CaughtPicture picture;

private:
    int caught;
};

CaughtPicture catchFrame(int frame)
{
    PictureCatcher catcher(frame);
    redrawWith(catcher);
    return catcher.picture;
}

}  // namespace

const char* differenceKindName(PixelDifference kind)
{
    static const char* const names[] = {"same", "missing", "extra", "colour"};
    return names[(int)kind];
}

StageDifference differenceFromPipeline()
{
    int frames = frameCount(CurrScenario);
    int frame = std::min(Step.frame ? Step.frame : frames, frames);
    CaughtPicture yours = catchFrame(frame), own;
    {
        // The object lives only for this block, so the first redraw runs with the scene's stages
        // and the second with the pipeline's.
        OwnStagesOnly pipelines;
        own = catchFrame(frame);
    }
    StageDifference d;
    d.width = VirtWidth + 1;
    d.height = VirtHeight + 1;
    d.staged = yours.staged;
    size_t pixels = (size_t)d.width * d.height;
    if (yours.set.size() != pixels || own.set.size() != pixels) {   // a frame that never clears
        // Both pictures are blanked even if only one lacks a clear, so every pixel comes out as
        // Same and the loop below has full vectors to index.
        yours.rgb.assign(pixels * 3, 1.0f);
        yours.set.assign(pixels, 0);
        own = yours;
    }
    d.shown = yours.rgb;
    d.kinds.assign(pixels, PixelDifference::Same);
    ColourRule byte = colourRuleFor((float)PixelSize);
    for (size_t i = 0; i < pixels; i++) {
        PixelDifference kind = PixelDifference::Same;
        // Pixels set in neither picture also reach the colour test, where both still hold the
        // white of the clear and stay Same. Colours are compared as screen bytes, so float
        // differences that the screen cannot show do not count.
        if (own.set[i] && !yours.set[i]) kind = PixelDifference::Missing;
        else if (yours.set[i] && !own.set[i]) kind = PixelDifference::Extra;
        else
            for (int c = 0; c < 3; c++)
                if (byte(yours.rgb[i * 3 + c]) != byte(own.rgb[i * 3 + c])) kind = PixelDifference::Colour;
        d.kinds[i] = kind;
        d.counts[(int)kind]++;
    }
    return d;
}

std::string differenceText(const StageDifference& d)
{
    if (!d.staged) return "differs from pixelpipe: no pixels, the scene replaces no stage\n";
    return format("differs from pixelpipe: %d pixel%s (%d missing, magenta; %d extra, cyan; %d colour, yellow)\n",
                  d.differing(), d.differing() == 1 ? "" : "s", d.counts[1], d.counts[2], d.counts[3]);
}

// The same pixels pale, lighter where the picture is lighter, so that the
// scene stays recognisable under the differences.
void differenceColour(const StageDifference& d, int x, int y, float rgb[3])
{
    PixelDifference kind = d.at(x, y);
    if (kind != PixelDifference::Same) {
        std::copy(KindColours[(int)kind], KindColours[(int)kind] + 3, rgb);
        return;
    }
    const float* c = &d.shown[((size_t)y * d.width + x) * 3];
    // The mean of the three channels is held to 0 ... 1 and mapped to 0.6 ... 0.95: the colour (1,
    // 0, 0.5) has mean 0.5 and gives 0.775.
    float grey = 0.6f + 0.35f * std::max(0.0f, std::min(1.0f, (c[0] + c[1] + c[2]) / 3));
    std::fill(rgb, rgb + 3, grey);
}

void drawDifferencePicture(const StageDifference& d)
{
    for (int y = 0; y < d.height; y++)
        for (int x = 0; x < d.width; x++) {
            float rgb[3];
            differenceColour(d, x, y, rgb);
            setpixel(x, y, rgb[0], rgb[1], rgb[2]);
        }
}
