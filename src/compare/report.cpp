/*
 * Renders a finished comparison, or one pixel's reference entry, as strings in two parallel forms,
 * text and JSON. Small helpers format a colour, a cause and a pixel, and the public functions join
 * their results around the totals. JSON objects start with jsonOpen, which takes the first field,
 * go on with jsonField, and are closed by a brace added by hand, so a field can be left out by
 * appending an empty string. Nothing is drawn or compared here; the counts, causes and replay
 * pictures must be ready beforehand.
 */
#include "report.h"

#include <cstdio>

#include "json_text.h"

namespace {

const int PixelsListed = 20;   // in the text; the JSON lists every one

// The bytes are widened to int first, so they are listed as numbers from 0 to 255.
std::string rgbList(const unsigned char* c)
{
    const int rgb[3] = {c[0], c[1], c[2]};
    return jsonList(rgb, 3);
}

std::string rgbText(const unsigned char* c)
{
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

std::string countsText(const Comparison& c)
{
    return "same " + std::to_string(c.counts[(int)Difference::Same]) + ", colour differs " +
           std::to_string(c.counts[(int)Difference::Colour]) + ", only pixelpipe " +
           std::to_string(c.counts[(int)Difference::OnlyPixelpipe]) + ", only GL " +
           std::to_string(c.counts[(int)Difference::OnlyGl]) + "\n";
}

std::string causesText(const Comparison& c)
{
    std::string text = "causes:";
    // Casting k to Cause relies on the causes being numbered from 0 to CauseKinds - 1, in the
    // order of c.causes.
    for (int k = 0; k < CauseKinds; k++)
        text += std::string(k ? ", " : " ") + causeName((Cause)k) + " " + std::to_string(c.causes[k]);
    return text + "\n";
}

// Without a rounding share the key is absent rather than null, so a script has to test for it.
std::string lesserCauseJson(const DifferingPixel& p)
{
    return p.alsoRounding ? jsonField("and", jsonString("rounding")) : "";
}

std::string evidenceJson(const DifferingPixel& p)
{
    // The evidence goes in unquoted because it is already JSON text, such as an object in braces;
    // putting it through jsonString would turn it into a string.
    return p.evidence.empty() ? "" : jsonField("evidence", p.evidence);
}

// "perspective", "perspective and rounding", "depth_tie {...}".
std::string causeText(const DifferingPixel& p)
{
    return std::string(causeName(p.cause)) + (p.alsoRounding ? " and rounding" : "") +
           (p.evidence.empty() ? "" : " " + p.evidence);
}

std::string pixelText(const DifferingPixel& p)
{
    return "  (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") " + differenceName(p.kind) +
           ": pixelpipe " + rgbText(p.pixelpipe) + ", GL " + rgbText(p.gl) + ", block " +
           std::to_string(p.block) + ": " + causeText(p) + "\n";
}

std::string pixelJson(const DifferingPixel& p)
{
    const int pixel[2] = {p.x, p.y};
    return jsonOpen("pixel", jsonList(pixel, 2)) + jsonField("kind", jsonString(differenceName(p.kind))) +
           jsonField("pixelpipe", rgbList(p.pixelpipe)) + jsonField("gl", rgbList(p.gl)) +
           jsonField("cause", jsonString(causeName(p.cause))) + lesserCauseJson(p) + evidenceJson(p) +
           jsonField("block", std::to_string(p.block)) + jsonField("gl_block", std::to_string(p.glBlock)) + "}";
}

std::string frameText(const ComparedFrame& frame)
{
    std::string text = "grid " + std::to_string(frame.columns()) + " x " + std::to_string(frame.rows());
    // A scene of a single frame gives just "grid 64 x 48"; the third of eight adds ", frame 3 of
    // 8".
    if (frame.record.frames > 1) text += ", frame " + std::to_string(frame.record.frame) + " of " + std::to_string(frame.record.frames);
    return text;
}

}  // namespace

std::string comparisonText(const std::string& renderer, const ComparedFrame& frame, const Comparison& c)
{
    std::string text = "GL renderer: " + renderer + "\n" + frameText(frame) + "\n" + countsText(c) + causesText(c);
    // Pixels are listed in the order the comparison holds them, so the cut keeps the first ones,
    // not the worst.
    for (size_t i = 0; i < c.pixels.size() && i < (size_t)PixelsListed; i++) text += pixelText(c.pixels[i]);
    // With 50 differing pixels, 20 are listed and the last line says 30 more. The subtraction is
    // unsigned and is only reached when the size is larger than the limit.
    if (c.pixels.size() > (size_t)PixelsListed)
        text += "  ... and " + std::to_string(c.pixels.size() - PixelsListed) + " more (--json lists them all)\n";
    return text;
}

std::string comparisonJson(const std::string& renderer, const ComparedFrame& frame, const Comparison& c)
{
    const int grid[2] = {frame.columns(), frame.rows()};
    std::string text = jsonOpen("renderer", jsonString(renderer));
    text += jsonField("frame", std::to_string(frame.record.frame)) + jsonField("frames", std::to_string(frame.record.frames));
    text += jsonField("grid", jsonList(grid, 2));
    // Both totals become objects keyed by name, with zero counts included, so their keys are the
    // same for every frame.
    std::string counts, causes;
    for (int k = 0; k < DifferenceKinds; k++)
        counts += (k ? ", " : "") + jsonString(differenceName((Difference)k)) + ": " + std::to_string(c.counts[k]);
    for (int k = 0; k < CauseKinds; k++)
        causes += (k ? ", " : "") + jsonString(causeName((Cause)k)) + ": " + std::to_string(c.causes[k]);
    text += jsonField("counts", "{" + counts + "}") + jsonField("causes", "{" + causes + "}") + ", \"pixels\": [";
    // Each pixel starts on its own line, with the comma ending the line before. With no differing
    // pixels the array is simply [].
    for (size_t i = 0; i < c.pixels.size(); i++) text += (i ? ",\n  " : "\n  ") + pixelJson(c.pixels[i]);
    return text + "]}\n";
}

std::string referenceText(const std::string& renderer, const Replays& gl, const DifferingPixel& p)
{
    std::string text = "reference, " + renderer + ":\n  GL: " + rgbText(p.gl);
    // Block 0 means GL drew nothing at the pixel, so real blocks have to be numbered from 1. The
    // explicit std::string gives both branches one type.
    text += p.glBlock ? ", from block " + std::to_string(p.glBlock) : std::string(", nothing drawn");
    text += "\n  GL at pixelpipe's sample point: " + rgbText(colourAt(gl.samplePoint.picture, p.x, p.y));
    text += ", and with its interpolation: " + rgbText(colourAt(gl.interpolation.picture, p.x, p.y)) + "\n";
    // A pixel that is the same has no cause to tell, so it returns before causeText is asked for
    // one.
    if (p.kind == Difference::Same) return text + "  same as pixelpipe\n";
    return text + "  differs (" + differenceName(p.kind) + "): " + causeText(p) + "\n";
}

std::string referenceJson(const std::string& renderer, const Replays& gl, const DifferingPixel& p)
{
    std::string text = jsonOpen("renderer", jsonString(renderer)) + jsonField("gl", rgbList(p.gl));
    text += jsonField("gl_block", std::to_string(p.glBlock)) + jsonField("kind", jsonString(differenceName(p.kind)));
    // The cause key is written even for a pixel that is the same, as null, so scripts can read it
    // without testing for it. Only "and" and "evidence" may be missing.
    text += jsonField("cause", p.kind == Difference::Same ? "null" : jsonString(causeName(p.cause)));
    text += lesserCauseJson(p) + evidenceJson(p);
    text += jsonField("sample_point", rgbList(colourAt(gl.samplePoint.picture, p.x, p.y)));
    // The key says perspective, but the colour is from the interpolation replay, the one
    // referenceText introduces as GL with pixelpipe's interpolation.
    text += jsonField("perspective", rgbList(colourAt(gl.interpolation.picture, p.x, p.y)));
    return text + "}";
}

// The entries follow the numbering of the causes, the same order as the causes in the text and
// JSON reports.
std::string causeLegendJson()
{
    std::string text = "[";
    for (int k = 0; k < CauseKinds; k++)
        text += (k ? ", " : "") + jsonOpen("cause", jsonString(causeName((Cause)k))) +
                jsonField("colour", rgbList(causeColour((Cause)k))) + "}";
    return text + "]";
}
