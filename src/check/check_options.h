// pixelpipe-check's command line.
#ifndef CHECK_OPTIONS_H
#define CHECK_OPTIONS_H

#include <string>
#include <vector>

struct CheckOptions {
    std::string exercise;
    std::vector<std::string> submissions;
    bool json = false;
    std::string junit;      // a JUnit XML file, or none
    std::string diff;       // a folder for the difference pictures, or none
    int jobs = 0;           // 0: the machine's processors
    std::string textures = ".";
    bool pack = false;      // write the exercise for the page to `output`
    std::string output;
    bool help = false;
};

// False with the one-line problem and fix in `error`.
bool parseCheckOptions(int argc, char** argv, CheckOptions& options, std::string& error);

std::string checkUsageText();

#endif
