#include "replay_input.h"

namespace {

bool isTriangle(const BlockRecord& block)
{
    return block.type == TRIANGLES && block.corners.size() > 2;
}

// The corners a block hands GL: three for a triangle, every vertex for
// points, none for a triangle block of fewer than three.
int cornerCount(const BlockRecord& block)
{
    if (isTriangle(block)) return 3;
    return block.type == POINTS ? (int)block.corners.size() : 0;
}

void appendCorners(const BlockRecord& block, std::vector<float>& out)
{
    for (int i = 0; i < cornerCount(block); i++) {
        const RecordedCorner& c = block.corners[(size_t)i];
        const float corner[FloatsPerCorner] = {c.clip[0],   c.clip[1],   c.clip[2],     c.clip[3],    c.colour[0],
                                               c.colour[1], c.colour[2], c.texCoord[0], c.texCoord[1]};
        out.insert(out.end(), corner, corner + FloatsPerCorner);
    }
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
    // Points are never textured.
    r.image = r.triangle && !block.texture.empty() ? find_image(block.texture.c_str()) : nullptr;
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
        input.blocks.push_back(replayBlock(b, (int)(input.corners.size() / FloatsPerCorner)));
        appendCorners(b, input.corners);
    }
    return input;
}
