// A pixel's history as lines for a student to read.
#ifndef HISTORY_TEXT_H
#define HISTORY_TEXT_H

#include <string>

#include "history.h"

std::string historyText(const PixelHistory& history);

// One pixel test, as the history prints it, its colours as the bytes the
// screen holds at `pointSize`.
std::string eventText(const PixelEvent& event, float pointSize);

// One decision that went through a scene's own stage, as the history
// prints it: "  inside: yours false, pixelpipe's true (weights 0, 0.5, 0.5)\n".
std::string decisionText(const StageDecision& decision);

#endif
