/*
 * Flattens the recorded blocks of a frame into one float buffer of corners plus one ReplayBlock
 * each, so a replay can draw any block from its first corner and count. The buffer and the blocks
 * are filled in step, in recorded order. pixelpipeBlendOf later reads a triangle's corners back
 * out of that buffer to work out its shader uniforms, so the layout written by appendCorners and
 * the offsets read there must agree.
 */
#include "replay_input.h"

#include <algorithm>
#include <cmath>

#include "mygl.h"
#include "pixelpipe_blend.h"

namespace {

bool isTriangle(const BlockRecord& block)
{
    return block.type == TRIANGLES && block.corners.size() > 2;
}

// The corners a block hands GL: three for a triangle, every vertex for
// points, none for a triangle block of fewer than three.
int cornerCount(const BlockRecord& block)
{
    // Corners past the third are never handed on.
    if (isTriangle(block)) return 3;
    return block.type == POINTS ? (int)block.corners.size() : 0;
}

void appendCorners(const BlockRecord& block, std::vector<float>& out)
{
    for (int i = 0; i < cornerCount(block); i++) {
        // This order is the buffer's layout: clip at 0 to 3, colour at 4 to 6, texture coordinates
        // at 7 and 8, virtual pixel at 9 and 10.
        const RecordedCorner& c = block.corners[(size_t)i];
        const float corner[FloatsPerCorner] = {c.clip[0],   c.clip[1],   c.clip[2],     c.clip[3],    c.colour[0],
                                               c.colour[1], c.colour[2], c.texCoord[0], c.texCoord[1],
                                               c.pixel[0],  c.pixel[1]};
        out.insert(out.end(), corner, corner + FloatsPerCorner);
    }
}

bool inFront(const BlockRecord& block)
{
    for (int i = 0; i < cornerCount(block); i++) {
        const RecordedCorner& c = block.corners[(size_t)i];
        // Written as a negated test so that a NaN w fails too, which c.clip[3] <= 0 would let
        // through. A block with no corners passes.
        if (!(c.clip[3] > 0) || !std::isfinite(c.pixel[0]) || !std::isfinite(c.pixel[1])) return false;
    }
    return true;
}

ReplayBlock replayBlock(const BlockRecord& block, int first)
{
    ReplayBlock r;
    r.block = block.block;
    r.triangle = isTriangle(block);
    r.first = first;
    r.count = cornerCount(block);
    r.clamp = block.clamp;
    r.perspective = block.perspective;
    r.inFront = inFront(block);
    // Points are never textured.
    r.image = r.triangle && !block.texture.empty() ? find_image(block.texture.c_str()) : nullptr;
    // Without an image, texturing keeps its default, None.
    if (r.image) r.texturing = r.image->data ? Texturing::Texels : Texturing::MissingTexels;
    if (r.texturing == Texturing::MissingTexels)
        getTexel(r.image, 0, 0, r.missingTexel[0], r.missingTexel[1], r.missingTexel[2]);
    return r;
}

}  // namespace

ReplayInput replayInput(const ComparedFrame& frame)
{
    ReplayInput input;
    for (const BlockRecord& b : frame.record.blocks) {
        // The index is taken before this block's corners go in. After a triangle and two points
        // the buffer holds 55 floats, so the next block starts at corner 5.
        input.blocks.push_back(replayBlock(b, (int)(input.corners.size() / FloatsPerCorner)));
        appendCorners(b, input.corners);
    }
    return input;
}

// The block must come from this same input, since its first indexes input.corners. Points get all
// zeros.
PixelpipeBlend pixelpipeBlendOf(const ReplayInput& input, const ReplayBlock& block)
{
    PixelpipeBlend b = {};
    if (!block.triangle) return b;
    auto corner = [&](int k) { return &input.corners[(size_t)(block.first + k) * FloatsPerCorner]; };
    const int VirtualAt = 9, ColourAt = 4, TexCoordAt = 7;
    // The rasteriser's edges: e12 gives alpha, e20 beta, e01 gamma.
    for (int k = 0; k < 3; k++) {
        // Weight k belongs to corner k and uses the edge between the other two: k = 0 takes
        // corners 1 and 2, k = 1 takes 2 and 0, k = 2 takes 0 and 1.
        const float *p0 = corner((k + 1) % 3) + VirtualAt, *p1 = corner((k + 2) % 3) + VirtualAt;
        const float* p2 = corner(k) + VirtualAt;
        iline(p0[0], p0[1], p1[0], p1[1], p2[0], p2[1], &b.edges[k][0], &b.edges[k][1], &b.edges[k][2]);
        std::copy(corner(k) + ColourAt, corner(k) + ColourAt + 3, b.colour[k]);
        std::copy(corner(k) + TexCoordAt, corner(k) + TexCoordAt + 2, b.texCoord[k]);
        b.w[k] = corner(k)[3];
    }
    return b;
}
