// Matrices are rows of four; a box is [x_min, y_min, x_max, y_max], null
// when empty; a block's "source" (the script line of its myBegin) is null
// for the built-in scenes, and a corner has a "line" only when a script drew
// it. A frame may have tens of thousands of blocks: every piece is appended
// to one text, written out in parts.
#include "timeline_json.h"

#include <cstring>

#include "json_text.h"

namespace {

// `out` gets ", \"name\": ".
void field(std::string& out, const char* name)
{
    out += ", \"";
    out += name;
    out += "\": ";
}

// The blocks of a frame mostly share their matrices: the text of the last
// matrix written is kept and written again for an equal one.
class MatrixJson {
public:
    void append(std::string& out, const Matrix m)
    {
        if (text.empty() || memcmp(m, last, sizeof(Matrix)) != 0) {
            memcpy(last, m, sizeof(Matrix));
            text = "[";
            for (int i = 0; i < 4; i++) {
                if (i) text += ", ";
                appendJsonList(text, m[i], 4);
            }
            text += ']';
        }
        out += text;
    }

private:
    Matrix last;
    std::string text;
};

void cornerJson(std::string& out, const RecordedCorner& c)
{
    out += "{\"clip\": ";
    appendJsonList(out, c.clip, 4);
    field(out, "pixel");
    appendJsonList(out, c.pixel, 2);
    field(out, "depth");
    appendJsonNumber(out, c.depth);
    field(out, "colour");
    appendJsonList(out, c.colour, 3);
    field(out, "texture_coordinates");
    appendJsonList(out, c.texCoord, 2);
    if (c.source.known()) {
        field(out, "line");
        appendJsonNumber(out, (long)c.source.line);
    }
    out += '}';
}

void boxJson(std::string& out, const Box& b)
{
    if (b.empty()) {
        out += "null";
        return;
    }
    const int corners[4] = {b.xMin, b.yMin, b.xMax, b.yMax};
    appendJsonList(out, corners, 4);
}

void textureJson(std::string& out, const BlockRecord& b)
{
    if (b.texture.empty()) {
        out += "null";
        return;
    }
    out += "{\"file\": ";
    appendJsonString(out, b.texture);
    out += jsonField("mode", b.perspective ? "\"perspective\"" : "\"affine\"");
    out += jsonField("addressing", b.clamp ? "\"clamp\"" : "\"wrap\"");
    out += '}';
}

void countField(std::string& out, const char* name, long count)
{
    field(out, name);
    appendJsonNumber(out, count);
}

void blockJson(std::string& out, const BlockRecord& b, MatrixJson& modelview, MatrixJson& projection)
{
    out += "{\"block\": ";
    appendJsonNumber(out, (long)b.block);
    field(out, "type");
    out += jsonPrimitive(b.type);
    field(out, "corners");
    out += '[';
    for (size_t i = 0; i < b.corners.size(); i++) {
        if (i) out += ", ";
        cornerJson(out, b.corners[i]);
    }
    out += ']';
    field(out, "box");
    boxJson(out, b.box);
    countField(out, "tested", b.tested);
    countField(out, "inside", b.inside);
    countField(out, "drawn", b.drawn);
    countField(out, "hidden", b.hidden);
    field(out, "modelview");
    modelview.append(out, b.modelview);
    field(out, "projection");
    projection.append(out, b.projection);
    field(out, "texture");
    textureJson(out, b);
    field(out, "source");
    appendJsonSource(out, b.source);
    if (b.staged) {
        field(out, "stages");
        out += "{\"corners_otherwise\": ";
        appendJsonNumber(out, b.cornersOtherwise);
        countField(out, "otherwise", b.otherwise);
        out += '}';
    }
    out += '}';
}

std::string stepJson(const StepCursor& cursor, const StepView& view)
{
    if (!cursor.on) return "null";
    std::string text = "{\"block\": " + std::to_string(cursor.block);
    text += jsonField("test", cursor.test < 0 ? "null" : std::to_string(cursor.test));
    if (!view.atTest) return text + jsonField("pixel", "null") + jsonField("verdict", "null") + "}";
    const int pixel[2] = {view.event.x, view.event.y};
    text += jsonField("pixel", jsonList(pixel, 2));
    return text + jsonField("verdict", jsonString(verdictName(view.event.verdict))) + "}";
}

}  // namespace

void writeTimelineJson(const FrameRecord& r, const StepCursor& cursor, const StepView& view,
                       const std::function<void(const std::string&)>& write)
{
    const size_t Part = 64 * 1024;
    const int grid[2] = {r.gridWidth, r.gridHeight};
    std::string text;
    text.reserve(2 * Part);
    text += "{\"scene\": " + jsonString(r.scene);
    text += jsonField("frame", std::to_string(r.frame)) + jsonField("frames", std::to_string(r.frames));
    text += jsonField("grid", jsonList(grid, 2)) + ", \"blocks\": [";
    MatrixJson modelview, projection;
    for (size_t i = 0; i < r.blocks.size(); i++) {
        text += i ? ",\n  " : "\n  ";
        blockJson(text, r.blocks[i], modelview, projection);
        if (text.size() < Part) continue;
        write(text);
        text.clear();
    }
    text += "]" + jsonField("step", stepJson(cursor, view)) + "}\n";
    write(text);
}
