// A window size written as WIDTHxHEIGHT, read the same way by every front
// end: the snapshot program's --window and the page's ?size=. Each front end
// has its own largest side.
#ifndef WINDOW_SIZE_H
#define WINDOW_SIZE_H

#include <string>

// Reads `text` as two whole decimal numbers joined by a lower-case 'x', with
// nothing before, between or after them (no sign, no space, no zero byte),
// each from 1 to maxSide. Returns false for anything else, leaving width and
// height as they were.
bool parseWindowSize(const std::string& text, int maxSide, int& width, int& height);

#endif
