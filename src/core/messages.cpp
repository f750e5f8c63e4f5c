#include "messages.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>

static int quietDepth = 0;
static int failure = 0;

// A stream that failed once (a full disk, a reader gone) is not written
// again: the rest would fail as well, only more slowly.
void message(const char* format, ...)
{
    if (quietDepth > 0 || failure) return;
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    if (ferror(stdout)) failure = errno ? errno : EIO;
}

int messageFailure() { return failure; }

QuietMessages::QuietMessages() { quietDepth++; }
QuietMessages::~QuietMessages() { quietDepth--; }
