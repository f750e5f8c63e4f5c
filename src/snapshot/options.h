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
    bool json = false;              // the history as JSON
    std::string scene;              // a scene script: shown at start-up and by 's' 
    bool help = false;
};

const int MaxWindowSide = 16384;

// Fills `options` from the command line; on a usage error returns false
// with the one-line problem and fix in `error`.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);

// The text --help prints; its key list comes from the key table.
std::string usageText();

#endif
