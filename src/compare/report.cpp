#include "report.h"

#include <cstdio>

#include "json_text.h"

namespace {

const int PixelsListed = 20;   // in the text; the JSON lists every one

std::string rgbList(const unsigned char* c)
{
    return "[" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + "]";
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
    for (int k = 0; k < CauseKinds; k++)
        text += std::string(k ? ", " : " ") + causeName((Cause)k) + " " + std::to_string(c.causes[k]);
    return text + "\n";
}

std::string lesserCauseJson(const DifferingPixel& p)
{
    return p.alsoRounding ? ", \"and\": \"rounding\"" : "";
}

std::string evidenceJson(const DifferingPixel& p)
{
    return p.evidence.empty() ? "" : ", \"evidence\": " + p.evidence;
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
    return "{\"pixel\": [" + std::to_string(p.x) + ", " + std::to_string(p.y) + "], \"kind\": \"" +
           differenceName(p.kind) + "\", \"pixelpipe\": " + rgbList(p.pixelpipe) + ", \"gl\": " + rgbList(p.gl) +
           ", \"cause\": \"" + causeName(p.cause) + "\"" + lesserCauseJson(p) + evidenceJson(p) +
           ", \"block\": " + std::to_string(p.block) + ", \"gl_block\": " + std::to_string(p.glBlock) + "}";
}

std::string frameText(const ComparedFrame& frame)
{
    std::string text = "grid " + std::to_string(frame.columns()) + " x " + std::to_string(frame.rows());
    if (frame.record.frames > 1) text += ", frame " + std::to_string(frame.record.frame) + " of " + std::to_string(frame.record.frames);
    return text;
}

}  // namespace

std::string comparisonText(const std::string& renderer, const ComparedFrame& frame, const Comparison& c)
{
    std::string text = "GL renderer: " + renderer + "\n" + frameText(frame) + "\n" + countsText(c) + causesText(c);
    for (size_t i = 0; i < c.pixels.size() && i < (size_t)PixelsListed; i++) text += pixelText(c.pixels[i]);
    if (c.pixels.size() > (size_t)PixelsListed)
        text += "  ... and " + std::to_string(c.pixels.size() - PixelsListed) + " more (--json lists them all)\n";
    return text;
}

std::string comparisonJson(const std::string& renderer, const ComparedFrame& frame, const Comparison& c)
{
    std::string text = "{\"renderer\": " + jsonString(renderer);
    text += ", \"frame\": " + std::to_string(frame.record.frame) + ", \"frames\": " + std::to_string(frame.record.frames);
    text += ", \"grid\": [" + std::to_string(frame.columns()) + ", " + std::to_string(frame.rows()) + "]";
    text += ", \"counts\": {";
    for (int k = 0; k < DifferenceKinds; k++)
        text += std::string(k ? ", " : "") + "\"" + differenceName((Difference)k) + "\": " + std::to_string(c.counts[k]);
    text += "}, \"causes\": {";
    for (int k = 0; k < CauseKinds; k++)
        text += std::string(k ? ", " : "") + "\"" + causeName((Cause)k) + "\": " + std::to_string(c.causes[k]);
    text += "}, \"pixels\": [";
    for (size_t i = 0; i < c.pixels.size(); i++) text += (i ? ",\n  " : "\n  ") + pixelJson(c.pixels[i]);
    return text + "]}\n";
}

std::string referenceText(const std::string& renderer, const Replays& gl, const DifferingPixel& p)
{
    std::string text = "reference, " + renderer + ":\n  GL: " + rgbText(p.gl);
    text += p.glBlock ? ", from block " + std::to_string(p.glBlock) : std::string(", nothing drawn");
    text += "\n  GL at pixelpipe's sample point: " + rgbText(colourAt(gl.samplePoint.picture, p.x, p.y));
    text += ", and with its interpolation: " + rgbText(colourAt(gl.interpolation.picture, p.x, p.y)) + "\n";
    if (p.kind == Difference::Same) return text + "  same as pixelpipe\n";
    return text + "  differs (" + differenceName(p.kind) + "): " + causeText(p) + "\n";
}

std::string referenceJson(const std::string& renderer, const Replays& gl, const DifferingPixel& p)
{
    std::string text = "{\"renderer\": " + jsonString(renderer) + ", \"gl\": " + rgbList(p.gl);
    text += ", \"gl_block\": " + std::to_string(p.glBlock) + ", \"kind\": \"" + differenceName(p.kind) + "\"";
    text += ", \"cause\": " + (p.kind == Difference::Same ? std::string("null") : "\"" + std::string(causeName(p.cause)) + "\"");
    text += lesserCauseJson(p) + evidenceJson(p);
    text += ", \"sample_point\": " + rgbList(colourAt(gl.samplePoint.picture, p.x, p.y));
    text += ", \"perspective\": " + rgbList(colourAt(gl.interpolation.picture, p.x, p.y));
    return text + "}";
}
