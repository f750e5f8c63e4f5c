// What both fuzz targets share: a check that stops the run with a message
// (libFuzzer then saves the input as a crash file), and standard output sent
// to a scratch file. The program's one-line messages about bad input would
// otherwise come by the million and slow the fuzzer down; in the file they
// cost little, and the targets can still see what a call printed.
#ifndef FUZZ_SUPPORT_H
#define FUZZ_SUPPORT_H

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

inline void fuzzCheck(bool ok, const char* what)
{
    if (ok) return;
    fprintf(stderr, "fuzz check failed: %s\n", what);
    abort();
}

// A colour component as the screen takes it: a number in [0, 1].
inline bool isUnitColour(float c)
{
    return c >= 0.0f && c <= 1.0f;
}

// Standard output goes to an unnamed file from here on.
inline void stdoutToScratchFile()
{
    FILE* scratch = tmpfile();
    fuzzCheck(scratch && dup2(fileno(scratch), STDOUT_FILENO) == STDOUT_FILENO,
              "standard output can be sent to a scratch file");
}

// Empties the scratch file.
inline void clearPrinted()
{
    fflush(stdout);
    fuzzCheck(ftruncate(STDOUT_FILENO, 0) == 0, "the scratch file can be emptied");
    rewind(stdout);
}

// How many bytes were printed since clearPrinted.
inline long printedBytes()
{
    return ftell(stdout);
}

// What was printed since clearPrinted.
inline std::string printed()
{
    fflush(stdout);
    std::string text((size_t)printedBytes(), '\0');
    ssize_t got = pread(STDOUT_FILENO, &text[0], text.size(), 0);
    fuzzCheck(got == (ssize_t)text.size(), "the scratch file can be read back");
    return text;
}

#endif
