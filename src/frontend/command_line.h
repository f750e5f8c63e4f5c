// Reading a command line over the option table: getopt_long's entries are
// the options the program takes there.
#ifndef COMMAND_LINE_H
#define COMMAND_LINE_H

#include <functional>
#include <string>
#include <vector>

#include "command_options.h"

// Walks the command line with getopt_long over the options `program`
// takes, handing each option and its value to `take`, and stops after -h.
// An unknown option, a missing value or a stray argument is a usage error,
// with the line in `error`; with `operands`, the arguments that are not
// options go there instead.
bool readOptions(int argc, char** argv, Program program,
                 const std::function<bool(int, const std::string&)>& take, std::string& error,
                 std::vector<std::string>* operands = nullptr);

#endif
