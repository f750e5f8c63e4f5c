// A pixel's history as lines for a student to read.
#ifndef HISTORY_TEXT_H
#define HISTORY_TEXT_H

#include <string>

#include "history.h"
#include "screen_colour.h"

std::string historyText(const PixelHistory& history);

// One pixel test, as the history prints it, its colours turned into bytes by
// `byte`.
std::string eventText(const PixelEvent& event, ColourRule byte);

#endif
