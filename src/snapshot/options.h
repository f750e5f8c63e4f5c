// The snapshot program's command line.
#ifndef SNAPSHOT_OPTIONS_H
#define SNAPSHOT_OPTIONS_H

#include <string>
#include <vector>

#include "command_line.h"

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
    std::string stepText;           // --step as given, for its messages
    bool depth = false;             // the depth view instead of the colours
    bool difference = false;        // the difference from the pipeline's own stages
    bool timeline = false;          // print the frame's blocks
    bool json = false;              // the history or the timeline as JSON
    std::string scene;              // a scene script: shown at start-up and by 's' 
    bool allFrames = false;         // every frame of the last animation, into a GIF
    int pixelSize = 0;              // 0: the window's start-up size, 20
    std::string exercise;           // the scene is an answer to this exercise ...
    std::string show = "yours";     // ... and this picture of its check is drawn
    bool help = false;
};

// Fills `options` from the command line; on a usage error returns false
// with the one-line problem and fix in `error`.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);

// The text --help prints; its key list comes from the key table.
std::string usageText();

// Takes one of the snapshot's options for the scene with its value; false, with the reason
// in `error`, if the value is not one the option can have.
bool takeOption(int option, const std::string& value, Options& options, std::string& error);

// The keys the window takes, 'q' excepted; whether the keys move the step
// cursor; and --frame only with keys that end on an animation.
bool checkKeys(const std::string& keys, std::string& error);
bool hasStepKeys(const std::string& keys);
bool checkFrame(const Options& options, std::string& error);

// Whether the pixel of --history lies on the grid the keys leave; if not,
// false with the grid's columns and rows in `error`.
bool historyOnGrid(const Options& options, std::string& error);

// The line for a window too large for the memory there is: "no memory
// `forWhat` a 600 x 400 window; give a smaller --window".
std::string windowOutOfMemory(const Options& options, const std::string& forWhat);

#endif
