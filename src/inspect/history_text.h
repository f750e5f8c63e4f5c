// A pixel's history as lines for a student to read.
#ifndef HISTORY_TEXT_H
#define HISTORY_TEXT_H

#include <string>
#include <vector>

#include "history.h"

std::string historyText(const PixelHistory& history);

// The line of historyText(history) on which each event's text begins (from
// 0), and last the line after the last event's: what a front end needs to
// tell one event's lines from the next's without reading their words.
std::vector<int> historyEventLines(const PixelHistory& history);

// One pixel test, as the history prints it, its colours as the bytes the
// screen holds at `pointSize`.
std::string eventText(const PixelEvent& event, float pointSize);

// One decision that went through a scene's own stage, as the history
// prints it: "  inside: yours false, pixelpipe's true (weights 0, 0.5, 0.5)\n".
std::string decisionText(const StageDecision& decision);

#endif
