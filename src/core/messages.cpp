#include "messages.h"

#include <cstdarg>
#include <cstdio>

static int quietDepth = 0;

void message(const char* format, ...)
{
    if (quietDepth > 0) return;
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
}

QuietMessages::QuietMessages() { quietDepth++; }
QuietMessages::~QuietMessages() { quietDepth--; }
