// Matrices are rows of four; a box is [x_min, y_min, x_max, y_max], null
// when empty; a block's "source" (the script line of its myBegin) is null
// for the built-in scenes, and a corner has a "line" only when a script drew
// it.
#include "timeline_json.h"

#include "json_text.h"

namespace {

std::string matrixJson(const Matrix m)
{
    std::string text = "[";
    // The separator goes before each row except the first, because JSON allows no comma after the
    // last element.
    for (int i = 0; i < 4; i++) text += (i ? ", " : "") + jsonList(m[i], 4);
    return text + "]";
}

std::string cornerJson(const RecordedCorner& c)
{
    // The first member is written by hand with the opening brace; jsonField brings its own leading
    // comma, so it can only follow another member.
    std::string text = "{\"clip\": " + jsonList(c.clip, 4);
    text += jsonField("pixel", jsonList(c.pixel, 2)) + jsonField("depth", jsonNumber(c.depth));
    text += jsonField("colour", jsonList(c.colour, 3)) + jsonField("texture_coordinates", jsonList(c.texCoord, 2));
    // An unknown source leaves the key out altogether, so a reader must test for its presence, not
    // for null.
    if (c.source.known()) text += jsonField("line", std::to_string(c.source.line));
    return text + "}";
}

std::string boxJson(const Box& b)
{
    if (b.empty()) return "null";
    const int corners[4] = {b.xMin, b.yMin, b.xMax, b.yMax};
    return jsonList(corners, 4);
}

std::string textureJson(const BlockRecord& b)
{
    if (b.texture.empty()) return "null";
    return "{\"file\": " + jsonString(b.texture) +
           jsonField("mode", b.perspective ? "\"perspective\"" : "\"affine\"") +
           jsonField("addressing", b.clamp ? "\"clamp\"" : "\"wrap\"") + "}";
}

std::string blockJson(const BlockRecord& b)
{
    std::string text = "{\"block\": " + std::to_string(b.block);
    text += jsonField("type", b.type == POINTS ? "\"points\"" : "\"triangle\"");
    std::string corners = "[";
    for (size_t i = 0; i < b.corners.size(); i++) corners += (i ? ", " : "") + cornerJson(b.corners[i]);
    // The list's closing bracket is added here, so a block without corners still gives a valid
    // "[]".
    text += jsonField("corners", corners + "]") + jsonField("box", boxJson(b.box));
    text += jsonField("tested", std::to_string(b.tested)) + jsonField("inside", std::to_string(b.inside));
    text += jsonField("drawn", std::to_string(b.drawn)) + jsonField("hidden", std::to_string(b.hidden));
    text += jsonField("modelview", matrixJson(b.modelview)) + jsonField("projection", matrixJson(b.projection));
    text += jsonField("texture", textureJson(b)) + jsonField("source", jsonSource(b.source));
    // Unlike "texture" and "source", which turn null, "stages" is absent from a block that is not
    // staged.
    if (b.staged)
        text += jsonField("stages", "{\"corners_otherwise\": " + std::to_string(b.cornersOtherwise) +
                                        ", \"otherwise\": " + std::to_string(b.otherwise) + "}");
    return text + "}";
}

// The view is read only while the cursor is on, so a caller may pass a default StepView when it is
// off.
std::string stepJson(const StepCursor& cursor, const StepView& view)
{
    if (!cursor.on) return "null";
    std::string text = "{\"block\": " + std::to_string(cursor.block);
    // A negative test means no single test is chosen: block 2 with test -1 starts {"block": 2,
    // "test": null.
    text += jsonField("test", cursor.test < 0 ? "null" : std::to_string(cursor.test));
    // Away from a test the event is not read, yet both keys stay, as null, so the object keeps the
    // same shape.
    if (!view.atTest) return text + jsonField("pixel", "null") + jsonField("verdict", "null") + "}";
    const int pixel[2] = {view.event.x, view.event.y};
    text += jsonField("pixel", jsonList(pixel, 2));
    return text + jsonField("verdict", jsonString(verdictName(view.event.verdict))) + "}";
}

}  // namespace

std::string timelineJson(const FrameRecord& r, const StepCursor& cursor, const StepView& view)
{
    const int grid[2] = {r.gridWidth, r.gridHeight};
    // The scene is a single char: std::to_string would print its character code, so it is made a
    // one-letter string first.
    std::string text = "{\"scene\": " + jsonString(std::string(1, r.scene));
    text += jsonField("frame", std::to_string(r.frame)) + jsonField("frames", std::to_string(r.frames));
    text += jsonField("grid", jsonList(grid, 2)) + ", \"blocks\": [";
    // Each block starts on its own line; without blocks the list closes at once as "[]".
    for (size_t i = 0; i < r.blocks.size(); i++) text += (i ? ",\n  " : "\n  ") + blockJson(r.blocks[i]);
    return text + "]" + jsonField("step", stepJson(cursor, view)) + "}\n";
}
