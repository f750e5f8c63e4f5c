/*
 * Turns the recorded tests at one pixel into a line of text saying what each side did there. Both
 * sides look for the last Drawn event first and then the last Outside one; only the answer's side
 * goes on to a hidden block and to the decisions of its own stages. No state is kept: the
 * functions read the events and return strings, which whyText joins. The events must come in
 * drawing order, because the last match is taken as the one that counts.
 */
#include "pixel_why.h"

#include <cmath>

#include "history_text.h"
#include "mygl.h"
#include "screen_colour.h"
#include "text_format.h"

namespace {

// The result points into `events`, so it holds only while that vector is unchanged; null means
// that no event has the verdict.
const PixelEvent* lastWith(const std::vector<PixelEvent>& events, Verdict verdict)
{
    const PixelEvent* found = nullptr;
    // There is no early exit, since a later draw replaces an earlier one: Drawn, Hidden, Drawn
    // gives the third event.
    for (const PixelEvent& e : events)
        if (e.verdict == verdict) found = &e;
    return found;
}

const char* shape(const PixelEvent& e) { return e.type == POINTS ? "a point" : "a triangle"; }

std::string bytesText(const unsigned char* c) { return format("(%d, %d, %d)", c[0], c[1], c[2]); }

// The corner whose weight leaves the pixel out: the most negative one.
std::string outsideText(const PixelEvent& e)
{
    int k = 0;
    // A NaN takes over k, and no later number can displace it because comparing with NaN is false.
    // Weights 0.5, -0.2, -0.7 choose corner 2; weights 0.5, NaN, -3 choose corner 1.
    for (int i = 0; i < 3; i++)
        if (std::isnan(e.weights[i]) || e.weights[i] < e.weights[k]) k = i;
    if (std::isnan(e.weights[k])) return format("its weight for corner %d is not a number", k);
    return format("its weight for corner %d is %.4g", k, e.weights[k]);
}

std::string depthText(float depth) { return depth == ClearDepth ? "empty" : format("%.4g", depth); }

// What decided a drawn pixel's colour, beyond the block that drew it.
std::string detailText(const std::vector<PixelEvent>& events, const PixelEvent& shown, float pointSize)
{
    std::string text;
    // A point gets neither depth nor weights in the text, but a textured one still gets its texel.
    if (shown.type != POINTS) text += format(", at depth %s", depthText(shown.depth).c_str());
    if (shown.textured && shown.hasTexels)
        text += format(", texel column %d, row %d (%s)", shown.texel[0], shown.texel[1],
                       shown.perspective ? "perspective-correct" : "affine");
    else if (shown.type != POINTS)
        text += format(", weights %.4g, %.4g, %.4g", shown.weights[0], shown.weights[1], shown.weights[2]);
    ColourRule byte = colourRuleFor(pointSize);
    const unsigned char colour[3] = {byte(shown.colour[0]), byte(shown.colour[1]), byte(shown.colour[2])};
    text += ", colour " + bytesText(colour);
    // The depth compared is the one the buffer held at the hidden block's own test, not that of
    // the block finally shown. Depths 0.5 and 0.5 count as a tie.
    if (const PixelEvent* hidden = lastWith(events, Verdict::Hidden)) {
        bool tie = hidden->depth == hidden->bufferDepth;
        text += format("; block %d is hidden there, its depth %s not nearer than %s%s", hidden->block,
                       depthText(hidden->depth).c_str(), depthText(hidden->bufferDepth).c_str(),
                       tie ? " (equal: the block drawn first stays)" : "");
    }
    return text;
}

// The decisions of the answer's own stages that differ from pixelpipe's,
// as the history names them: "; inside: yours true, pixelpipe's false (...)".
std::string stageText(const PixelEvent& e)
{
    std::string text;
    for (int i = 0; i < e.decisionCount; i++)
        if (e.decisions[i].differs()) {
            std::string line = decisionText(e.decisions[i]);
            // Drops the first two characters and the last one, so a line of 10 characters keeps
            // the 7 from index 2. A line of fewer than two characters would make substr throw.
            text += "; " + line.substr(2, line.size() - 3);
        }
    return text;
}

// The answer's side, its blocks named with their script lines.
std::string yoursText(const std::vector<PixelEvent>& events, float pointSize)
{
    // Drawn is asked for first: once something was drawn here, a block that missed the pixel does
    // not explain its colour.
    if (const PixelEvent* shown = lastWith(events, Verdict::Drawn))
        return std::string("yours draws ") + shape(*shown) + " here, " + blockName(shown->block, shown->source) +
               detailText(events, *shown, pointSize) + stageText(*shown);
    if (const PixelEvent* outside = lastWith(events, Verdict::Outside))
        return "in yours " + blockName(outside->block, outside->source) + " leaves it outside: " +
               outsideText(*outside) + stageText(*outside);
    if (const PixelEvent* hidden = lastWith(events, Verdict::Hidden))
        if (hidden->decisionCount) return "in yours block " + std::to_string(hidden->block) + " is hidden" + stageText(*hidden);
    return "no point or triangle of yours reaches this pixel";
}

// The goal's side: blocks by number only.
std::string goalText(const std::vector<PixelEvent>& events, float pointSize)
{
    if (const PixelEvent* shown = lastWith(events, Verdict::Drawn))
        return std::string("the goal draws ") + shape(*shown) + format(" here, block %d", shown->block) +
               detailText(events, *shown, pointSize);
    if (const PixelEvent* outside = lastWith(events, Verdict::Outside))
        return format("the goal's block %d leaves it outside: ", outside->block) + outsideText(*outside);
    return "the goal draws nothing here";
}

}  // namespace

std::string whyText(const PixelDifference& pixel, const std::vector<PixelEvent>& goal,
                    const std::vector<PixelEvent>& yours, Reveal reveal, float pointSize)
{
    std::string answer = yoursText(yours, pointSize);
    // Returning before goalText is called keeps everything about the goal out of the text.
    if (reveal == Reveal::Picture) return answer;
    (void)pixel;
    return goalText(goal, pointSize) + "; " + answer;
}

std::string goalVerdictText(const std::vector<PixelEvent>& goal, float pointSize)
{
    return goalText(goal, pointSize);
}
