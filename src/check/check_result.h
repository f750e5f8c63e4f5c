// The check of one submission, and how the checker tells it: one line,
// or an object of its JSON report.
#ifndef CHECK_RESULT_H
#define CHECK_RESULT_H

#include <string>
#include <vector>

#include "pixel_difference.h"

enum class CheckVerdict { Solved, Differs, Error };
const char* verdictName(CheckVerdict verdict);   // "solved", "differs", "error"

struct CheckResult {
    std::string file;                 // the submission as given
    CheckVerdict verdict = CheckVerdict::Solved;
    std::string error;                // an Error's "FILE:LINE: message"
    std::vector<FrameCounts> frames;  // every compared frame
    std::vector<PixelDifference> pixels;   // where asked for

    int differing() const
    {
        int n = 0;
        for (const FrameCounts& f : frames) n += f.total();
        return n;
    }
};

// "solved", "37 pixels differ (frame 40: 12 missing, 25 colour)", or the
// error: the line after "NAME: ".
std::string verdictText(const CheckResult& result);

// {"file": ..., "verdict": ..., "error": ..., "frames": [...], "pixels": [...]}
std::string resultJson(const CheckResult& result);

#endif
