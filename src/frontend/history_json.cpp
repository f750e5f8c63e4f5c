// The empty depth buffer's value is null, as is what is not finite.
#include "history_json.h"

#include "json_text.h"
#include "scenario.h"

namespace {

std::string depth(float d)
{
    // The comparison is exact: a depth that differs from ClearDepth even slightly is printed as a
    // number.
    return d == ClearDepth ? "null" : jsonNumber(d);
}

std::string textureFields(const PixelEvent& e)
{
    std::string text = jsonField("texture_coordinates", jsonList(e.texCoord, 2));
    text += jsonField("texture_mode", e.perspective ? "\"perspective\"" : "\"affine\"");
    // Without texels the addressing is left out altogether and the texel is null, so a reader must
    // treat "addressing" as optional.
    if (!e.hasTexels) return text + jsonField("texel", "null");
    text += jsonField("addressing", e.clamp ? "\"clamp\"" : "\"wrap\"");
    return text + jsonField("texel", jsonList(e.texel, 2));
}

std::string triangleFields(const PixelEvent& e)
{
    std::string corners = "[";
    for (int i = 0; i < 3; i++) corners += (i ? ", " : "") + jsonList(e.corners[i], 4);
    std::string text = jsonField("corners", corners + "]");
    text += jsonField("weights", jsonList(e.weights, 3));
    // Outside the triangle the event ends with the corners that exclude the pixel; it has no
    // depth, buffer or texture fields.
    if (e.verdict == Verdict::Outside) {
        int excluded[3], n = 0;
        // Written as not >= 0 so that a NaN weight excludes too, which < 0 would miss. Weights
        // 0.5, 0.7, -0.2 give [2]; a weight of exactly 0 excludes nothing.
        for (int k = 0; k < 3; k++)
            if (!(e.weights[k] >= 0)) excluded[n++] = k;
        return text + jsonField("excluded_by", jsonList(excluded, n));
    }
    text += jsonField("depth", jsonNumber(e.depth)) + jsonField("buffer_depth", depth(e.bufferDepth));
    return e.textured ? text + textureFields(e) : text;
}

// For a block a script drew: the line of its myBegin, and those of its
// vertices (the corners of a triangle, or the point).
std::string sourceFields(const PixelEvent& e)
{
    // Empty text adds no field, so both "source" and "lines" are absent for a block without a
    // known source.
    if (!e.source.known()) return "";
    std::string text = jsonField("source", jsonSource(e.source));
    // Only the first count entries are filled, so the list below must be given count and not 3.
    int lines[3], count = e.type == POINTS ? 1 : 3;
    for (int i = 0; i < count; i++) lines[i] = e.lines[i].line;
    return text + jsonField("lines", jsonList(lines, count));
}

std::string resultsJson(const StageShape& shape, const double* values)
{
    std::string text = "[";
    for (int k = 0; k < shape.outputs; k++) {
        text += k ? ", " : "";
        // Numbers are narrowed to float, as the inputs are, so two results that differ only beyond
        // float precision are printed alike.
        text += shape.result == StageResult::Truth ? (values[k] ? "true" : "false") : jsonNumber((float)values[k]);
    }
    return text + "]";
}

// The decisions of the scene's own stages, each with the pipeline's.
std::string stagesField(const PixelEvent& e)
{
    // The field is left out when no stage of the scene decided anything; an empty list is never
    // written.
    if (e.decisionCount == 0) return "";
    std::string text = "[";
    for (int i = 0; i < e.decisionCount; i++) {
        const StageDecision& d = e.decisions[i];
        const StageShape& shape = shapeOf(d.stage);
        // The shape says how many inputs count; it must not exceed MaxStageInputs, the size of
        // this array.
        float in[MaxStageInputs];
        for (int k = 0; k < shape.inputs; k++) in[k] = (float)d.in[k];
        text += (i ? ", {\"stage\": \"" : "{\"stage\": \"") + std::string(shape.name) + "\"";
        // A negative corner means that the decision belongs to no single corner, and becomes null.
        text += jsonField("corner", d.corner < 0 ? "null" : std::to_string(d.corner));
        text += jsonField("inputs", jsonList(in, shape.inputs)) + jsonField("yours", resultsJson(shape, d.yours));
        text += jsonField("pixelpipe", resultsJson(shape, d.own)) + jsonField("differs", d.differs() ? "true" : "false");
        text += "}";
    }
    return jsonField("stages", text + "]");
}

std::string eventJson(const PixelEvent& e)
{
    // The brace opened here is closed on both return paths below, for points and for triangles.
    std::string text = "{\"block\": " + std::to_string(e.block);
    text += sourceFields(e);
    text += jsonField("frame", std::to_string(e.frame));
    text += jsonField("type", jsonPrimitive(e.type));
    text += jsonField("verdict", std::string("\"") + verdictName(e.verdict) + "\"");
    if (e.verdict != Verdict::Outside) text += jsonField("colour", jsonList(e.colour, 3));
    text += stagesField(e);
    // A point ends here with its position; corners, weights, depth and texture are written for
    // triangles only.
    if (e.type == POINTS) return text + jsonField("position", jsonList(e.position, 2)) + "}";
    return text + triangleFields(e) + "}";
}

}  // namespace

// Reads three bytes at shown, the pixel's r, g and b, so it must not be null.
std::string historyJson(const PixelHistory& h, const unsigned char* shown)
{
    const int pixel[2] = {h.x, h.y};
    const int shownBytes[3] = {shown[0], shown[1], shown[2]};
    std::string text = "{\"pixel\": " + jsonList(pixel, 2);
    // The start-up scene is recognised by its one-character name and written as null; other names
    // are quoted.
    text += jsonField("scene", h.scene == std::string(1, StartupScene) ? "null" : jsonString(h.scene));
    text += jsonField("frame", std::to_string(h.frame)) + jsonField("frames", std::to_string(h.frames));
    text += jsonField("shown", jsonList(shownBytes, 3));
    text += jsonField("shown_colour", jsonList(h.shown, 3));
    text += jsonField("depth", h.depthWritten() ? jsonNumber(h.depth) : "null");
    text += ", \"events\": [";
    // Each event starts a line of its own, and the comma goes before all but the first, so no
    // events give a valid empty list.
    for (size_t i = 0; i < h.events.size(); i++) text += (i ? ",\n  " : "\n  ") + eventJson(h.events[i]);
    return text + "]}\n";
}
