// Numbers are rounded to four significant digits: enough to compare depths
// and weights, short enough to read. Colours show as floats and as the bytes
// the screen holds for them at the history's point size.
#include "history_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "scenario.h"
#include "screen_colour.h"
#include "text_format.h"

namespace {

// A colour as floats and as the bytes the screen holds for it.
std::string colourText(const float* c, ColourRule byte)
{
    return format("%.4g, %.4g, %.4g = (%d, %d, %d)", readable(c[0]), readable(c[1]), readable(c[2]), byte(c[0]),
                  byte(c[1]), byte(c[2]));
}

std::string depthText(float depth, int digits = 4)
{
    return depth == ClearDepth ? "empty" : format("%.*g", digits, depth);
}

// Weight k belongs to corner k and is zero on the edge through the other two.
std::string exclusionText(const PixelEvent& e)
{
    std::string text;
    for (int k = 0; k < 3; k++) {
        if (e.weights[k] >= 0) continue;
        text += format("\n  beyond the edge from corner %d to corner %d (weight of corner %d %s)",
                       (k + 1) % 3, (k + 2) % 3, k, std::isnan(e.weights[k]) ? "is not a number" : "< 0");
    }
    return text;
}

std::string textureText(const PixelEvent& e)
{
    std::string text = format("  texture (s, t) %.4g, %.4g, %s", readable(e.texCoord[0]), readable(e.texCoord[1]),
                              e.perspective ? "perspective-correct" : "affine");
    if (!e.hasTexels) return text + "; the texture has no pixels\n";
    return text + format("; %s: texel column %d, row %d\n", e.clamp ? "clamp" : "wrap", e.texel[0],
                         e.texel[1]);
}

// Depths that differ only beyond four digits are shown with all of theirs.
std::string depthTestText(const PixelEvent& e)
{
    int digits = 4;
    if (e.depth != e.bufferDepth && depthText(e.depth) == depthText(e.bufferDepth)) digits = 9;
    std::string depth = depthText(e.depth, digits), buffer = depthText(e.bufferDepth, digits);
    if (e.verdict == Verdict::Drawn)
        return format("  depth %s < %s in the buffer: drawn\n", depth.c_str(), buffer.c_str());
    const char* equal = e.depth == e.bufferDepth ? " (equal, and the test is a strict <)" : "";
    return format("  depth %s is not nearer than %s in the buffer%s: hidden\n", depth.c_str(), buffer.c_str(),
                  equal);
}

std::string blockText(const PixelEvent& e)
{
    return blockName(e.block, e.source);
}

// The script lines of a block's vertices; nothing for a scene in C++.
std::string vertexLinesText(const PixelEvent& e, int count)
{
    if (!e.source.known()) return "";
    std::string text = count == 1 ? "  vertex from line" : "  corners from lines";
    for (int i = 0; i < count; i++) text += format("%s %d", i ? "," : "", e.lines[i].line);
    return text + "\n";
}

std::string triangleText(const PixelEvent& e, ColourRule byte)
{
    std::string text = blockText(e) + format(", triangle: %s\n", verdictName(e.verdict));
    text += "  corners (x, y, depth, w):";
    for (const float* c : e.corners) text += format(" (%.4g, %.4g, %.4g, %.4g)", readable(c[0]), readable(c[1]), readable(c[2]), readable(c[3]));
    text += "\n" + vertexLinesText(e, 3);
    text += format("  weights %.4g, %.4g, %.4g: ", readableSigned(e.weights[0]), readableSigned(e.weights[1]),
                   readableSigned(e.weights[2]));
    if (e.verdict == Verdict::Outside) return text + "outside" + exclusionText(e) + "\n";
    text += "inside\n" + depthTestText(e);
    if (e.textured) text += textureText(e);
    return text + "  colour " + colourText(e.colour, byte) + "\n";
}

std::string pointText(const PixelEvent& e, ColourRule byte)
{
    return blockText(e) + format(", point at (%.4g, %.4g): drawn, no depth test\n", readable(e.position[0]),
                                   readable(e.position[1])) +
           vertexLinesText(e, 1) + "  colour " + colourText(e.colour, byte) + "\n";
}

// A stage's results: one as it is, several in parentheses.
std::string resultsText(const StageShape& shape, const double* values, int digits)
{
    std::string text;
    for (int k = 0; k < shape.outputs; k++) {
        if (k) text += ", ";
        if (shape.result == StageResult::Truth) text += values[k] ? "true" : "false";
        else if (shape.result == StageResult::Wholes) text += format("%.0f", values[k]);
        else text += format("%.*g", digits, values[k]);
    }
    return shape.outputs > 1 ? "(" + text + ")" : text;
}

}  // namespace

// "inside: yours false, pixelpipe's true (weights 0, 0.5, 0.5)"; results
// that differ only beyond four digits are shown with all of theirs.
std::string decisionText(const StageDecision& d)
{
    const StageShape& shape = shapeOf(d.stage);
    int digits = 4;
    if (d.differs() && resultsText(shape, d.yours, 4) == resultsText(shape, d.own, 4)) digits = 9;
    std::string text = "  " + std::string(shape.name);
    if (d.corner >= 0) text += format(" of corner %d", d.corner);
    text += ": yours " + resultsText(shape, d.yours, digits) + ", pixelpipe's " + resultsText(shape, d.own, digits);
    text += format(" (%s", shape.context);
    for (int i = 0; i < shape.contextCount; i++)
        text += format("%s %s", i ? "," : "", depthText((float)d.in[shape.contextFirst + i]).c_str());
    return text + ")\n";
}

std::string eventText(const PixelEvent& e, float pointSize)
{
    ColourRule byte = colourRuleFor(pointSize);
    std::string text = e.type == POINTS ? pointText(e, byte) : triangleText(e, byte);
    for (int i = 0; i < e.decisionCount; i++) text += decisionText(e.decisions[i]);
    return text;
}

namespace {

// The history's lines before its events: the pixel, the scene and the frame.
std::string headerText(const PixelHistory& h)
{
    std::string text = h.scene == std::string(1, StartupScene)
                           ? format("pixel (%d, %d), no scene shown yet", h.x, h.y)
                           : format("pixel (%d, %d) in scene '%s'", h.x, h.y, h.scene.c_str());
    if (h.frames > 1) text += format(", frame %d of %d", h.frame, h.frames);
    text += ":\n";
    if (h.events.empty()) text += "no point or triangle reaches this pixel\n";
    return text;
}

// The history's lines after its events: what the pixel shows and holds.
std::string footerText(const PixelHistory& h)
{
    std::string text = "shown: " + colourText(h.shown, colourRuleFor(h.pointSize)) + "\n";
    if (!h.inDepthBuffer) return text + format("depth left: none, the depth buffer ends at %d\n", MAXPIX - 1);
    if (!h.depthWritten()) return text + "depth left: none, no triangle was drawn here\n";
    return text + format("depth left: %.4g\n", h.depth);
}

int lineCount(const std::string& text)
{
    return (int)std::count(text.begin(), text.end(), '\n');
}

}  // namespace

std::string historyText(const PixelHistory& h)
{
    std::string text = headerText(h);
    for (const PixelEvent& e : h.events) text += eventText(e, h.pointSize);
    return text + footerText(h);
}

std::vector<int> historyEventLines(const PixelHistory& h)
{
    std::vector<int> first;
    int line = lineCount(headerText(h));
    for (const PixelEvent& e : h.events) {
        first.push_back(line);
        line += lineCount(eventText(e, h.pointSize));
    }
    first.push_back(line);
    return first;
}
