// The GL side of the comparison: the recorded frame drawn by GL, its own
// way and with pixelpipe's conventions. It runs in a child process: Mesa's
// compiler does not survive some memory limits (ulimit -v), and its crash
// must become this program's one line, not its end.
#ifndef REFERENCE_GL_SIDE_H
#define REFERENCE_GL_SIDE_H

#include <string>

#include "comparison.h"
#include "conventions.h"

struct GlSide {
    std::string renderer;
    int subpixelBits = 0;
    Replays pictures;
    GlPicture aligned;   // drawn with the conventions of --align: what -o and --diff show
};

// False with the reason if GL cannot be had or fails, or its process ends
// by a signal.
bool drawWithGl(const ComparedFrame& frame, Conventions align, GlSide& out, std::string& error);

#endif
