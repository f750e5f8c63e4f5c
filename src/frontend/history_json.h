// A pixel's history as one JSON object, for scripts.
#ifndef HISTORY_JSON_H
#define HISTORY_JSON_H

#include <string>

#include "history.h"

// `shown` is the pixel's colour in the picture, as three bytes.
std::string historyJson(const PixelHistory& history, const unsigned char* shown);

#endif
