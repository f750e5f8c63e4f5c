#include "json_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

// std::to_chars with nine digits writes what printf's %.9g writes, several
// times faster; a library without it for floats (the page's) uses printf.
void appendJsonNumber(std::string& out, float f)
{
    if (!std::isfinite(f)) {
        out += "null";
        return;
    }
    // A whole number prints as one, "-0" included; most numbers of a frame
    // (colours, matrices, depths) are.
    if (std::fabs(f) < 1e9f && f == (float)(long)f) {
        if (f == 0 && std::signbit(f)) out += '-';
        appendJsonNumber(out, (long)f);
        return;
    }
    char text[32];
#if defined(__cpp_lib_to_chars)
    out.append(text, std::to_chars(text, text + sizeof text, (double)f, std::chars_format::general, 9).ptr);
#else
    out.append(text, (size_t)snprintf(text, sizeof text, "%.9g", f));
#endif
}

void appendJsonNumber(std::string& out, long n)
{
    char text[24];
    out.append(text, std::to_chars(text, text + sizeof text, n).ptr);
}

std::string jsonNumber(float f)
{
    std::string text;
    appendJsonNumber(text, f);
    return text;
}

void appendJsonList(std::string& out, const float* values, int count)
{
    out += '[';
    for (int i = 0; i < count; i++) {
        if (i) out += ", ";
        appendJsonNumber(out, values[i]);
    }
    out += ']';
}

void appendJsonList(std::string& out, const int* values, int count)
{
    out += '[';
    for (int i = 0; i < count; i++) {
        if (i) out += ", ";
        appendJsonNumber(out, (long)values[i]);
    }
    out += ']';
}

std::string jsonList(const float* values, int count)
{
    std::string text;
    appendJsonList(text, values, count);
    return text;
}

std::string jsonList(const int* values, int count)
{
    std::string text;
    appendJsonList(text, values, count);
    return text;
}

// Control bytes and bytes beyond ASCII are escaped, so any file name a
// script gives stays valid JSON.
void appendJsonString(std::string& out, const std::string& text)
{
    out += '"';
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
    out += '"';
}

std::string jsonString(const std::string& text)
{
    std::string out;
    appendJsonString(out, text);
    return out;
}

std::string jsonField(const char* name, const std::string& value)
{
    return std::string(", \"") + name + "\": " + value;
}

void appendJsonSource(std::string& out, const SourceLine& source)
{
    if (!source.known()) {
        out += "null";
        return;
    }
    out += "{\"file\": ";
    appendJsonString(out, source.file);
    out += ", \"line\": ";
    appendJsonNumber(out, (long)source.line);
    out += '}';
}

std::string jsonSource(const SourceLine& source)
{
    std::string text;
    appendJsonSource(text, source);
    return text;
}
