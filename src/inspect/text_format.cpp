#include "text_format.h"

#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>

std::string format(const char* pattern, ...)
{
    char text[256];
    va_list args;
    va_start(args, pattern);
    vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

std::string blockName(int block, const SourceLine& begun)
{
    if (!begun.known()) return format("block %d", block);
    return format("block %d (%s:%d)", block, begun.file, begun.line);
}

// A few float steps: a handful of roundings of values of the size of the
// whole number, or of 1 near zero.
static const double FewSteps = 4.0 * FLT_EPSILON;

double readableSigned(float value)
{
    if (!std::isfinite(value)) return value;
    double whole = std::nearbyint((double)value);
    if (std::fabs(value - whole) > FewSteps * std::fmax(1.0, std::fabs(whole))) return value;
    return whole == 0.0 ? std::copysign(0.0, (double)value) : whole;
}

double readable(float value)
{
    return readableSigned(value) + 0.0;   // -0 + 0 is +0
}
