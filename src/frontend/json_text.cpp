#include "json_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "mygl.h"
#include "utf8_sequence.h"

namespace {

// The nine significant digits of `a` > 0 and its decimal exponent, rounded
// as printf rounds, from its exact value (a whole number times a power of
// two) in integer arithmetic. False for an exponent printf's %.9g would
// not write as a plain decimal (under -4, over 8).
bool nineDigits(float a, uint32_t& digits, int& exponent)
{
    uint32_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    const int biased = (int)(bits >> 23);
    if (biased == 0) return false;   // subnormal: far below 1e-4
    const uint32_t mantissa = (bits & 0x7fffff) | 0x800000;
    const int binary = biased - 126;   // a = 0.mantissa * 2^binary, as frexp splits it
    const int shift = 24 - binary;     // a = mantissa / 2^shift
    if (shift > 60 || shift < -6) return false;
    static const uint64_t Ten[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                                   1000000000, 10000000000, 100000000000, 1000000000000, 10000000000000};
    int k = ((binary - 1) * 1233) >> 12;   // floor(log10(a)), or one less
    for (int tries = 0; tries < 3; tries++) {
        if (k < -5 || k > 8) return false;
        const unsigned __int128 scaled = (unsigned __int128)mantissa * Ten[8 - k];   // a * 10^(8-k) * 2^shift
        unsigned __int128 q = shift >= 0 ? scaled >> shift : scaled << -shift;
        if (q >= Ten[9]) {
            k++;
            continue;
        }
        if (q < Ten[8]) {
            k--;
            continue;
        }
        if (shift > 0) {   // to the nearest, ties to even
            const unsigned __int128 rest = scaled & (((unsigned __int128)1 << shift) - 1);
            const unsigned __int128 half = (unsigned __int128)1 << (shift - 1);
            if (rest > half || (rest == half && (q & 1))) q++;
        }
        if (q == Ten[9]) {
            q = Ten[8];
            k++;
        }
        digits = (uint32_t)q;
        exponent = k;
        return exponent >= -4 && exponent <= 8;
    }
    return false;
}

// printf's %.9g for a finite float, when it writes a plain decimal:
// nine digits, trailing zeros and a trailing point dropped.
bool appendDecimal(std::string& out, float f)
{
    uint32_t digits;
    int exponent;
    if (f == 0 || !nineDigits(std::fabs(f), digits, exponent)) return false;
    char text[9];
    for (int i = 8; i >= 0; i--, digits /= 10) text[i] = (char)('0' + digits % 10);
    int last = 8;
    while (text[last] == '0') last--;
    if (f < 0) out += '-';
    if (exponent < 0) {
        out += "0.";
        out.append((size_t)(-exponent - 1), '0');
        out.append(text, (size_t)last + 1);
        return true;
    }
    out.append(text, (size_t)exponent + 1);
    if (last > exponent) {
        out += '.';
        out.append(text + exponent + 1, (size_t)(last - exponent));
    }
    return true;
}

}  // namespace

// What printf's %.9g writes; whole numbers and plain decimals, which are
// nearly all of a frame's numbers, several times faster than printf.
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
    if (appendDecimal(out, f)) return;
    char text[32];
    out.append(text, (size_t)snprintf(text, sizeof text, "%.9g", f));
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

std::string jsonNumber(double d)
{
    if (!std::isfinite(d)) return "null";
    char text[32];
    snprintf(text, sizeof text, "%.9g", d);
    return text;
}

std::string jsonTruth(bool b)
{
    return b ? "true" : "false";
}

std::string jsonPrimitive(int type)
{
    return type == POINTS ? "\"points\"" : "\"triangles\"";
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

// Valid UTF-8 as it is, so that a parser reads a name back as it was;
// control bytes and bytes of no valid UTF-8 sequence escaped, so that any
// file name a script gives stays valid JSON.
void appendJsonString(std::string& out, const std::string& text)
{
    out += '"';
    for (size_t i = 0; i < text.size(); i++) {
        unsigned char c = (unsigned char)text[i];
        size_t length = c >= 128 ? utf8Length(text, i) : 0;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += (char)c;
        } else if (length) {
            out.append(text, i, length);
            i += length - 1;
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

std::string jsonOpen(const char* name, const std::string& value)
{
    return std::string("{\"") + name + "\": " + value;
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
