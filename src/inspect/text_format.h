// printf into a std::string, for the texts the core writes for the user.
#ifndef TEXT_FORMAT_H
#define TEXT_FORMAT_H

#include <string>

#include "call_source.h"

// At most 255 characters: one line, or a few numbers.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// A value within a few float steps of a whole number, as that number: a
// weight of 1 - 2^-23 reads 1 and cos 90 degrees reads 0, where the
// arithmetic, not the geometry, made them differ. For text only: the JSON
// keeps every value as it is.
double readable(float value);
// The same, but a negative value stays negative (-0): the sign of a weight
// decides whether its pixel is inside.
double readableSigned(float value);

// "block 3", and for a block a script drew, "block 3 (scene.lua:12)": the
// line of its myBegin.
std::string blockName(int block, const SourceLine& begun);

#endif
