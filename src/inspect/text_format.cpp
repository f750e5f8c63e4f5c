#include "text_format.h"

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
