// Floats are written with nine significant digits, enough to read back the
// same float; what is not finite, and the empty depth buffer's value, are
// null.
#include "history_json.h"

#include <cmath>
#include <cstdio>

#include "scenario.h"

namespace {

std::string number(float f)
{
    // JSON has no spelling for NaN or infinity.
    if (!std::isfinite(f)) return "null";
    char text[32];
    // 0.1f becomes 0.100000001. The longest results, such as -1.17549435e-38, fit the buffer
    // easily.
    snprintf(text, sizeof text, "%.9g", f);
    return text;
}

std::string depth(float d)
{
    return d == ClearDepth ? "null" : number(d);
}

std::string list(const float* values, int count)
{
    std::string text = "[";
    for (int i = 0; i < count; i++) text += (i ? ", " : "") + number(values[i]);
    return text + "]";
}

std::string list(const int* values, int count)
{
    std::string text = "[";
    for (int i = 0; i < count; i++) text += (i ? ", " : "") + std::to_string(values[i]);
    return text + "]";
}

// A JSON string: quotes, backslashes and control bytes escaped.
std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    // Read as unsigned so that bytes from 128 up, as in UTF-8 names, are not negative and taken
    // for control bytes; they pass through unchanged.
    for (unsigned char c : text) {
        char escaped[8];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += (char)c;
        } else if (c < 32) {
            snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += (char)c;
        }
    }
    return out + "\"";
}

std::string field(const char* name, const std::string& value)
{
    // The comma comes first, so a field can only follow another member; whoever opens an object
    // writes its first member by hand. `value` must already be JSON, with any quotes in place.
    return std::string(", \"") + name + "\": " + value;
}

std::string textureFields(const PixelEvent& e)
{
    std::string text = field("texture_coordinates", list(e.texCoord, 2));
    text += field("texture_mode", e.perspective ? "\"perspective\"" : "\"affine\"");
    // Without texels the event has a null texel and no addressing member.
    if (!e.hasTexels) return text + field("texel", "null");
    text += field("addressing", e.clamp ? "\"clamp\"" : "\"wrap\"");
    return text + field("texel", list(e.texel, 2));
}

std::string triangleFields(const PixelEvent& e)
{
    std::string corners = "[";
    for (int i = 0; i < 3; i++) corners += (i ? ", " : "") + list(e.corners[i], 4);
    std::string text = field("corners", corners + "]");
    text += field("weights", list(e.weights, 3));
    // An outside pixel ends here: it gets the corners that exclude it, but no depth or texture
    // members.
    if (e.verdict == Verdict::Outside) {
        int excluded[3], n = 0;
        // Written as a negation so that a NaN weight also counts as excluding. Weights 0.5, -0.2
        // and 0.7 give [1]; a weight of exactly 0 excludes nothing.
        for (int k = 0; k < 3; k++)
            if (!(e.weights[k] >= 0)) excluded[n++] = k;
        return text + field("excluded_by", list(excluded, n));
    }
    text += field("depth", number(e.depth)) + field("buffer_depth", depth(e.bufferDepth));
    return e.textured ? text + textureFields(e) : text;
}

// For a block a script drew: the line of its myBegin, and those of its
// vertices (the corners of a triangle, or the point).
std::string sourceFields(const PixelEvent& e)
{
    // An empty string adds no members, so the event has neither "source" nor "lines".
    if (!e.source.known()) return "";
    std::string text = field("source", "{\"file\": " + jsonString(e.source.file) +
                                           ", \"line\": " + std::to_string(e.source.line) + "}");
    // A point fills and lists only the first entry.
    int lines[3], count = e.type == POINTS ? 1 : 3;
    for (int i = 0; i < count; i++) lines[i] = e.lines[i].line;
    return text + field("lines", list(lines, count));
}

std::string eventJson(const PixelEvent& e)
{
    // The block number opens the object without a comma, which lets everything after it be
    // appended through field().
    std::string text = "{\"block\": " + std::to_string(e.block);
    text += sourceFields(e);
    text += field("frame", std::to_string(e.frame));
    text += field("type", e.type == POINTS ? "\"point\"" : "\"triangle\"");
    text += field("verdict", std::string("\"") + verdictName(e.verdict) + "\"");
    if (e.verdict != Verdict::Outside) text += field("colour", list(e.colour, 3));
    // A point has a position in place of corners, weights and depth.
    if (e.type == POINTS) return text + field("position", list(e.position, 2)) + "}";
    return text + triangleFields(e) + "}";
}

}  // namespace

std::string historyJson(const PixelHistory& h, const unsigned char* shown)
{
    const int pixel[2] = {h.x, h.y};
    // Widened to int because list() takes ints or floats. `shown` must point to at least three
    // bytes.
    const int shownBytes[3] = {shown[0], shown[1], shown[2]};
    std::string text = "{\"pixel\": " + list(pixel, 2);
    // The startup scene is recognised by its one-letter name and written as null; other names are
    // quoted and escaped.
    text += field("scene", h.scene == std::string(1, StartupScene) ? "null" : jsonString(h.scene));
    text += field("frame", std::to_string(h.frame)) + field("frames", std::to_string(h.frames));
    text += field("shown", list(shownBytes, 3));
    // "shown" holds the bytes passed in by the caller, "shown_colour" the floats kept in the
    // history.
    text += field("shown_colour", list(h.shown, 3));
    // depthWritten() decides, so a pixel without a written depth gives null whatever h.depth
    // holds.
    text += field("depth", h.depthWritten() ? number(h.depth) : "null");
    text += ", \"events\": [";
    // Events keep the history's order, one to a line; with no events the array is [].
    for (size_t i = 0; i < h.events.size(); i++) text += (i ? ",\n  " : "\n  ") + eventJson(h.events[i]);
    return text + "]}\n";
}
