/*
 * Text is rewritten byte by byte; quoted escapes bytes from 128 up, while oneLine keeps them, so
 * UTF-8 passes through it.
 */
#include "quoted.h"

#include <cstdio>

std::string quoted(const std::string& text)
{
    std::string shown = "'";
    // Unsigned, so that byte 0x80 gives \x80 and not a sign-extended number.
    for (unsigned char c : text) {
        char escaped[8];
        snprintf(escaped, sizeof escaped, (c >= 32 && c < 127) ? "%c" : "\\x%02x", c);
        shown += escaped;
    }
    return shown + "'";
}

std::string oneLine(const std::string& text)
{
    std::string shown;
    for (unsigned char c : text) {
        char escaped[8];
        snprintf(escaped, sizeof escaped, (c >= 32 && c != 127) ? "%c" : "\\x%02x", c);
        shown += escaped;
    }
    return shown;
}
