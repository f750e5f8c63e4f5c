// printf into a std::string, for the texts the core writes for the user.
#ifndef TEXT_FORMAT_H
#define TEXT_FORMAT_H

#include <string>

#include "call_source.h"

// At most 255 characters: one line, or a few numbers.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// "block 3", and for a block a script drew, "block 3 (scene.lua:12)": the
// line of its myBegin.
std::string blockName(int block, const SourceLine& begun);

#endif
