#include "json_text.h"

#include <cmath>
#include <cstdio>

std::string jsonNumber(float f)
{
    if (!std::isfinite(f)) return "null";
    char text[32];
    snprintf(text, sizeof text, "%.9g", f);
    return text;
}

std::string jsonList(const float* values, int count)
{
    std::string text = "[";
    for (int i = 0; i < count; i++) text += (i ? ", " : "") + jsonNumber(values[i]);
    return text + "]";
}

std::string jsonList(const int* values, int count)
{
    std::string text = "[";
    for (int i = 0; i < count; i++) text += (i ? ", " : "") + std::to_string(values[i]);
    return text + "]";
}

// Control bytes and bytes beyond ASCII are escaped, so any file name a
// script gives stays valid JSON.
std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += (char)c;
        } else if (c < 32 || c >= 127) {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += (char)c;
        }
    }
    return out + "\"";
}

std::string jsonField(const char* name, const std::string& value)
{
    return std::string(", \"") + name + "\": " + value;
}

std::string jsonSource(const SourceLine& source)
{
    if (!source.known()) return "null";
    return "{\"file\": " + jsonString(source.file) + ", \"line\": " + std::to_string(source.line) + "}";
}
