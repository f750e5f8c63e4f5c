// The snapshot program's command line.
#ifndef SNAPSHOT_OPTIONS_H
#define SNAPSHOT_OPTIONS_H

#include <string>

struct Options {
    int width = 600;
    int height = 400;
    std::string keys;
    int frame = 0;                  // 0: the picture the window ends with
    std::string textures = ".";
    std::string output;
    bool virtualPixels = false;     // one image pixel a virtual pixel
    bool history = false;           // print the history of one virtual pixel
    int historyX = 0, historyY = 0; // beyond any grid when too large for an int
    std::string historyPixel;       // X,Y as given
    bool step = false;              // draw up to the step cursor
    int stepBlock = 0;              // after block stepBlock (from 1) ...
    int stepTest = -1;              // ... or after this many of its pixel tests
    bool depth = false;             // the depth view instead of the colours
    bool timeline = false;          // print the frame's blocks
    bool json = false;              // the history or the timeline as JSON
    bool help = false;
};

const int MaxWindowSide = 16384;

// Fills `options` from the command line; on a usage error returns false
// with the one-line problem and fix in `error`.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);

// The text --help prints; its key list comes from the key table.
std::string usageText();

#endif
