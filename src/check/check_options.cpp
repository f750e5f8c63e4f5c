/*
 * Turns the command line into a CheckOptions, or into one line that names the problem and how to
 * fix it. readOptions hands an option and its value to take(), which stores it or refuses the
 * value, and collects the other arguments as operands. Only then does parseCheckOptions split the
 * operands into exercise and submissions and test the combinations, so those tests do not depend
 * on the order of the arguments.
 */
#include "check_options.h"

#include "command_line.h"
#include "quoted.h"
#include "whole_number.h"

namespace {

const int MaxJobs = 1024;

// An empty name is refused because an empty `junit`, `diff` or `output` already means that the
// option was not given.
bool nonEmpty(const char* option, const std::string& value, std::string& target, std::string& error)
{
    if (value.empty()) {
        error = std::string("bad ") + option + " '': give a file or folder name";
        return false;
    }
    target = value;
    return true;
}

bool take(int option, const std::string& value, CheckOptions& o, std::string& error)
{
    switch (option) {
    case HelpOption: o.help = true; return true;
    case JsonOption: o.json = true; return true;
    case PackOption: o.pack = true; return true;
    case JunitOption: return nonEmpty("--junit", value, o.junit, error);
    case DiffOption: return nonEmpty("--diff", value, o.diff, error);
    case TexturesOption: return nonEmpty("--textures", value, o.textures, error);
    case OutputOption: return nonEmpty("-o", value, o.output, error);
    case JobsOption:
        // The limit goes to the parser, so 1025 is refused here, with the allowed range in the
        // message.
        if (parseCount(value, MaxJobs, o.jobs)) return true;
        error = "bad --jobs " + quoted(value) + ": give the number of processes, 1 ... " + std::to_string(MaxJobs);
        return false;
    default: return false;
    }
}

bool checkPack(const CheckOptions& o, std::string& error)
{
    if (o.submissions.size() > 1 || o.json || !o.junit.empty() || !o.diff.empty()) {
        error = "--pack writes the exercise alone: give --pack EXERCISE -o FILE.json";
        return false;
    }
    if (o.output.empty()) {
        error = "--pack needs the file to write: give -o FILE.json";
        return false;
    }
    return true;
}

}  // namespace

std::string checkUsageText()
{
    return "Usage: pixelpipe-check EXERCISE SUBMISSION.lua... [--json] [--junit FILE]\n"
           "                      [--diff DIR] [--jobs N] [--textures DIR]\n"
           "       pixelpipe-check --pack EXERCISE -o FILE.json\n"
           "Checks each submission, a scene script, against the exercise's goal, every\n"
           "virtual pixel of every compared frame, and prints one line for each:\n"
           "'NAME: solved', 'NAME: 37 pixels differ (frame 1: 12 missing, 25 colour)'\n"
           "or 'NAME: FILE:LINE: message' for a script that fails.\n"
           "\n" +
           optionHelp(CheckProgram) +
           "\n"
           "Exit status: 0 every submission solved, 1 any not solved, 2 usage error,\n"
           "a bad exercise or an output that cannot be written.\n";
}

bool parseCheckOptions(int argc, char** argv, CheckOptions& options, std::string& error)
{
    std::vector<std::string> operands;
    auto taken = [&](int option, const std::string& value) { return take(option, value, options, error); };
    if (!readOptions(argc, argv, CheckProgram, taken, error, &operands)) return false;
    // Help wins over the tests below, so --help works without an exercise.
    if (options.help) return true;
    if (operands.empty()) {
        error = "no exercise: give EXERCISE SUBMISSION.lua..., see --help";
        return false;
    }
    // In "fan a.lua b.lua" the exercise is fan and the submissions are a.lua and b.lua; a single
    // operand leaves the submissions empty.
    options.exercise = operands[0];
    options.submissions.assign(operands.begin() + 1, operands.end());
    if (options.pack) return checkPack(options, error);
    // Without --pack nothing would be written to -o, so it is refused rather than ignored.
    if (!options.output.empty()) {
        error = "-o is where --pack writes the exercise: give --pack too, or --junit FILE for a report";
        return false;
    }
    if (options.submissions.empty()) {
        error = "no submission to check: give EXERCISE SUBMISSION.lua...";
        return false;
    }
    return true;
}
