/*
 * Tells a finished CheckResult in two forms: a short line for people and a JSON object for
 * programs. The line gives the total and only the first few differing frames, while the JSON lists
 * every compared frame, matching ones too, and each pixel in `pixels`. Scene names appear only
 * where they are set, so an exercise without test scenes keeps the plain form.
 */
#include "check_result.h"

#include "json_text.h"

const char* verdictName(CheckVerdict verdict)
{
    switch (verdict) {
    case CheckVerdict::Solved: return "solved";
    case CheckVerdict::Differs: return "differs";
    default: return "error";
    }
}

// One frame's part of the line, with kinds that count 0 left out. A scene's frame number is told
// only if it is animated: "fan.lua: 12 missing", but "fan.lua frame 40: 12 missing".
static std::string countsText(const FrameCounts& counts)
{
    std::string frame = "frame " + std::to_string(counts.frame);
    std::string text = counts.scene.empty() ? frame : counts.scene + (counts.animated ? " " + frame : "");
    text += ":";
    const char* separator = " ";
    for (int kind = 0; kind < PixelKinds; kind++) {
        if (!counts.counts[kind]) continue;
        text += separator + std::to_string(counts.counts[kind]) + " " + pixelKindName((PixelKind)kind);
        separator = ", ";
    }
    return text;
}

std::string verdictText(const CheckResult& result)
{
    if (result.verdict == CheckVerdict::Error) return result.error;
    if (result.verdict == CheckVerdict::Solved) return "solved";
    int n = result.differing();
    std::string text = std::to_string(n) + (n == 1 ? " pixel differs (" : " pixels differ (");
    // The first few frames that differ keep the line short; JSON has them all.
    const int Told = 3;
    int differ = 0;
    for (const FrameCounts& counts : result.frames) {
        // Frames that match are passed over and do not use up one of the places told.
        if (!counts.total()) continue;
        if (differ < Told) text += (differ ? "; " : "") + countsText(counts);
        differ++;
    }
    // With 5 differing frames the first 3 are told and "; 2 more frames" follows.
    if (differ > Told) text += "; " + std::to_string(differ - Told) + " more frames";
    return text + ")";
}

static std::string colourJson(bool drawn, const unsigned char* rgb)
{
    // null says that this side draws nothing here, which is not the same as drawing black.
    if (!drawn) return "null";
    const int c[3] = {rgb[0], rgb[1], rgb[2]};
    return jsonList(c, 3);
}

static std::string pixelJson(const PixelDifference& p)
{
    std::string scene = p.scene.empty() ? "" : "\"scene\": " + jsonString(p.scene) + ", ";
    // The first field is written out by hand, since jsonField puts a comma before its own.
    return "{" + scene + "\"frame\": " + std::to_string(p.frame) + jsonField("x", std::to_string(p.x)) +
           jsonField("y", std::to_string(p.y)) + jsonField("kind", jsonString(pixelKindName(p.kind))) +
           jsonField("goal", colourJson(p.inGoal, p.goal)) + jsonField("yours", colourJson(p.inYours, p.yours)) +
           jsonField("why", jsonString(p.why)) + "}";
}

static std::string framesJson(const std::vector<FrameCounts>& frames)
{
    std::string out = "[";
    for (size_t i = 0; i < frames.size(); i++) {
        const FrameCounts& f = frames[i];
        std::string scene = f.scene.empty() ? "" : "\"scene\": " + jsonString(f.scene) + ", ";
        out += std::string(i ? ", " : "") + "{" + scene + "\"frame\": " + std::to_string(f.frame);
        for (int kind = 0; kind < PixelKinds; kind++)
            out += jsonField(pixelKindName((PixelKind)kind), std::to_string(f.counts[kind]));
        out += "}";
    }
    return out + "]";
}

std::string resultJson(const CheckResult& result)
{
    std::string pixels = "[";
    for (size_t i = 0; i < result.pixels.size(); i++) pixels += (i ? ", " : "") + pixelJson(result.pixels[i]);
    pixels += "]";
    // The error field is present in each result, and null unless the verdict is Error.
    bool failed = result.verdict == CheckVerdict::Error;
    return "{\"file\": " + jsonString(result.file) + jsonField("verdict", jsonString(verdictName(result.verdict))) +
           jsonField("error", failed ? jsonString(result.error) : "null") + jsonField("frames", framesJson(result.frames)) +
           jsonField("pixels", pixels) + "}";
}
