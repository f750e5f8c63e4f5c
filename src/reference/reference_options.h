// pixelpipe-reference's command line: the snapshot program's options for the
// scene (window, keys, frame, textures), the pictures to write and the
// report to print.
#ifndef REFERENCE_OPTIONS_H
#define REFERENCE_OPTIONS_H

#include <string>

#include "conventions.h"
#include "options.h"

struct ReferenceOptions {
    Options scene;          // --window, --keys, --frame, --textures, -o, --virtual, --history, --json
    std::string diff;       // --diff FILE
    bool diffByCause = false;   // --diff-by cause, else by kind
    Conventions align;      // --align: the conventions GL follows in -o and --diff
};

bool parseReferenceOptions(int argc, char** argv, ReferenceOptions& options, std::string& error);

std::string referenceUsageText();

#endif
