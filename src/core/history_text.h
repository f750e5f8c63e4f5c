// A pixel's history as lines for a student to read.
#ifndef HISTORY_TEXT_H
#define HISTORY_TEXT_H

#include <string>

#include "history.h"

std::string historyText(const PixelHistory& history);

// One pixel test, as the history prints it.
std::string eventText(const PixelEvent& event);

#endif
