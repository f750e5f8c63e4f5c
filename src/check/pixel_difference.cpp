/*
 * Compares an answer's frame with the goal's over the goal's grid, counting the differences by
 * kind and listing them on request. Both frames are read at the same x and y, so they must have
 * the same grid.
 */
#include "pixel_difference.h"

#include <algorithm>

const char* pixelKindName(PixelKind kind)
{
    switch (kind) {
    case PixelKind::Missing: return "missing";
    case PixelKind::Extra: return "extra";
    default: return "colour";
    }
}

FrameCounts compareFrames(const CapturedFrame& goal, const CapturedFrame* yours,
                          std::vector<PixelDifference>* pixels)
{
    FrameCounts counts;
    counts.frame = goal.frame;
    for (int y = 0; y < goal.rows; y++)
        for (int x = 0; x < goal.columns; x++) {
            bool inGoal = goal.isWritten(x, y), inYours = yours && yours->isWritten(x, y);
            if (!inGoal && !inYours) continue;
            const unsigned char* g = goal.colour(x, y);
            // Without a frame of the answer this only keeps the pointer valid: inYours is false,
            // so its colours are neither compared nor copied.
            const unsigned char* a = yours ? yours->colour(x, y) : g;
            if (inGoal && inYours && std::equal(g, g + 3, a)) continue;
            // Pixels drawn in neither frame are gone by now, so !inYours means that the goal alone
            // drew this one.
            PixelKind kind = !inYours ? PixelKind::Missing : !inGoal ? PixelKind::Extra : PixelKind::Colour;
            counts.counts[(int)kind]++;
            if (!pixels) continue;
            PixelDifference p;
            p.frame = goal.frame;
            p.x = x;
            p.y = y;
            p.inGoal = inGoal;
            p.inYours = inYours;
            p.kind = kind;
            if (inGoal) std::copy(g, g + 3, p.goal);
            if (inYours) std::copy(a, a + 3, p.yours);
            pixels->push_back(p);
        }
    return counts;
}
