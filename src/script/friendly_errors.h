// Words a student understands for the commonest slips: a primitive that
// fixed-function OpenGL has and this pipeline has not (myBegin(LINES)), and
// a misspelt call (myColour).
#ifndef FRIENDLY_ERRORS_H
#define FRIENDLY_ERRORS_H

#include <string>

struct lua_State;

// The primitive names of OpenGL that this pipeline lacks, as globals whose
// value is their own name, so myBegin can say what it got.
void openMissingPrimitives(lua_State* L);
// Raises "LINES is not a primitive of this pipeline: POINTS or TRIANGLES"
// if argument `index` names one of them.
void refuseMissingPrimitive(lua_State* L, int index);

// A failure line that calls an undefined global named like a pipeline call
// gets the nearest call's name: "... (global 'myColour'): did you mean
// myColor?". Any other line is returned as it is.
std::string withSuggestion(const std::string& failure);

#endif
