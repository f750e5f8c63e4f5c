// Where a pipeline call came from: a line of a scene script, or nowhere for
// the scenes written in C++. Whatever drives the pipeline from a script sets
// CallSource before each myBegin, which keeps it for its block, and each
// myVertex, which keeps it for its vertex, so that whoever listens to the pipeline (the pixel
// history, a recorder of frames) can name the line that drew a pixel.
#ifndef CALL_SOURCE_H
#define CALL_SOURCE_H

struct SourceLine {
    const char* file = nullptr;   // null: not from a script; else lives as long as the program
    int line = 0;

    bool known() const { return file != nullptr; }
};

extern SourceLine CallSource;

#endif
