// A pixel's history as lines for a student to read.
#ifndef HISTORY_TEXT_H
#define HISTORY_TEXT_H

#include <string>

#include "history.h"

std::string historyText(const PixelHistory& history);

// One pixel test, as the history prints it, its colours as the bytes the
// screen holds at `pointSize`.
std::string eventText(const PixelEvent& event, float pointSize);

#endif
