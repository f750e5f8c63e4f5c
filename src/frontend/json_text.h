// The pieces every JSON of pixelpipe's is written with: the history, the
// timeline, the comparison with GL and the page's. Floats have nine
// significant digits, enough to read back the same float; what is not
// finite is null.
#ifndef JSON_TEXT_H
#define JSON_TEXT_H

#include <string>

#include "call_source.h"

std::string jsonNumber(float f);
std::string jsonNumber(double d);
std::string jsonTruth(bool b);
// A block's primitive as myBegin names it, lower case: "points" or
// "triangles".
std::string jsonPrimitive(int type);
std::string jsonList(const float* values, int count);
std::string jsonList(const int* values, int count);
std::string jsonString(const std::string& text);

// The same, appended to `out`: how a long text (a timeline of thousands of
// blocks) is written without a string made for every piece.
void appendJsonNumber(std::string& out, float f);
void appendJsonNumber(std::string& out, long n);
void appendJsonList(std::string& out, const float* values, int count);
void appendJsonList(std::string& out, const int* values, int count);
void appendJsonString(std::string& out, const std::string& text);

// {"file": ..., "line": ...} for a script line, null for none.
std::string jsonSource(const SourceLine& source);
void appendJsonSource(std::string& out, const SourceLine& source);

// "{\"name\": value", an object opened with its first field; jsonField
// adds the others, and "}" closes it.
std::string jsonOpen(const char* name, const std::string& value);

// ", \"name\": value", to follow the first field of an object.
std::string jsonField(const char* name, const std::string& value);

#endif
