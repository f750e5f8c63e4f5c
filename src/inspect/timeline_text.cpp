// One paragraph a block: what it is, what set it up, its corners after the
// transform and what became of its pixel tests. Numbers have four
// significant digits, as in the history.
#include "timeline_text.h"

#include <cstdio>

#include "text_format.h"

namespace {

// The comparison is exact, with no tolerance: -0 passes as 0, but an entry one rounding away from
// 1 fails, and so does a NaN.
bool isIdentity(const Matrix m)
{
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            if (m[i][j] != (i == j ? 1.0f : 0.0f)) return false;
    return true;
}

// A matrix that just misses the exact identity test is written out in full, though its rounded
// entries may then read as 1 and 0.
std::string matrixText(const char* name, const Matrix m)
{
    if (isIdentity(m)) return format("  %s: identity\n", name);
    std::string text = format("  %s:", name);
    // One row per format call, so the 255-character limit applies to a row, not to the matrix. An
    // entry of -4.371e-08 is within readable's tolerance of 0 and prints as 0.
    for (int i = 0; i < 4; i++)
        text += format(" [%.4g %.4g %.4g %.4g]", readable(m[i][0]), readable(m[i][1]), readable(m[i][2]),
                       readable(m[i][3]));
    return text + "\n";
}

std::string setupText(const BlockRecord& b)
{
    std::string text = matrixText("modelview", b.modelview) + matrixText("projection", b.projection);
    // An empty name means no texture, so the mapping and wrap settings are left out.
    if (b.texture.empty()) return text + "  no texture: vertex colours\n";
    return text + format("  texture %s, %s, %s\n", b.texture.c_str(), b.perspective ? "perspective-correct" : "affine",
                         b.clamp ? "clamp" : "wrap");
}

std::string cornersText(const BlockRecord& b)
{
    std::string text = "  corners (x, y, depth, w; clip x, y, z, w):\n";
    // w appears twice, after the depth and as the last clip coordinate. The thirteen numbers take
    // at most ten characters each, so the line fits format's limit.
    for (const RecordedCorner& c : b.corners)
        text += format("    (%.4g, %.4g, %.4g, %.4g; %.4g, %.4g, %.4g, %.4g) colour %.4g, %.4g, %.4g, texture %.4g, %.4g\n",
                       readable(c.pixel[0]), readable(c.pixel[1]), readable(c.depth), readable(c.clip[3]),
                       readable(c.clip[0]), readable(c.clip[1]), readable(c.clip[2]), readable(c.clip[3]),
                       readable(c.colour[0]), readable(c.colour[1]), readable(c.colour[2]), readable(c.texCoord[0]),
                       readable(c.texCoord[1])) +
                (c.source.known() ? format("      from line %d\n", c.source.line) : "");
    return text;
}

std::string countsText(const BlockRecord& b)
{
    std::string box = b.box.empty() ? "empty box" : format("box (%d, %d) ... (%d, %d)", b.box.xMin, b.box.yMin,
                                                             b.box.xMax, b.box.yMax);
    std::string text = format("  %s: %ld tested, %ld inside, %ld drawn, %ld hidden\n", box.c_str(), b.tested,
                              b.inside, b.drawn, b.hidden);
    // Only a staged block gets this line; its first count is out of the block's corners, its
    // second in pixel tests.
    if (b.staged)
        text += format("  your stages: %ld of %zu corners placed otherwise, decided otherwise at %ld pixel tests\n",
                       b.cornersOtherwise, b.corners.size(), b.otherwise);
    return text;
}

}  // namespace

std::string timelineText(const FrameRecord& r)
{
    std::string text = format("scene '%s'", r.scene.c_str());
    // A scene of one frame gets no frame number.
    if (r.frames > 1) text += format(", frame %d of %d", r.frame, r.frames);
    text += format(", grid %d x %d: %zu blocks\n", r.gridWidth, r.gridHeight, r.blocks.size());
    for (const BlockRecord& b : r.blocks) {
        // Any type other than POINTS is called a triangle.
        text += format("%s, %s of %zu vertices\n", blockName(b.block, b.source).c_str(),
                       b.type == POINTS ? "points" : "triangle", b.corners.size());
        text += setupText(b) + cornersText(b) + countsText(b);
    }
    return text;
}
