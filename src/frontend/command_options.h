// The command-line programs' options in one table, as keys.h is for keys:
// each option's name, its argument, its help lines and the programs that
// take it. getopt_long's entries, the window's own reading of its options
// and every --help text are read from it.
#ifndef COMMAND_OPTIONS_H
#define COMMAND_OPTIONS_H

#include <string>
#include <vector>

// The programs, as bits of CommandOption::programs.
enum Program : unsigned { WindowProgram = 1, SnapshotProgram = 2, ReferenceProgram = 4, CheckProgram = 8 };

// What getopt_long returns for an option: its letter where it has a short
// form, else a code of its own.
enum OptionCode {
    OutputOption = 'o',
    HelpOption = 'h',
    WindowOption = 1000, KeysOption, FrameOption, FramesOption, PixelSizeOption, TexturesOption, VirtualOption,
    HistoryOption, JsonOption, StepOption, DepthOption, ShowOption, TimelineOption, SceneOption, ExerciseOption,
    ExploreOption, DiffOption, DiffByOption, AlignOption, JunitOption, JobsOption, PackOption
};

// The largest window side --window takes.
const int MaxWindowSide = 16384;

struct CommandOption {
    const char* name;                 // "window" for --window
    char letter;                      // the short form's letter (-o), or 0
    const char* argument;             // the value as --help names it ("WxH"), or null for none
    OptionCode code;
    unsigned programs;                // the Program bits of those that take it
    std::vector<std::string> help;    // its lines in --help, or none for a second form's
    const char* inBrief = nullptr;    // a few words, where a one-line list names the options
};

// The options `program` takes, in the order its --help lists them. An
// option with two forms in --help (--step B, --step B.K) is there twice.
std::vector<const CommandOption*> optionsOf(Program program);

// The option of `program` that `argument` names exactly ("--scene", "-h"),
// or null.
const CommandOption* optionNamed(Program program, const std::string& argument);

// "--scene FILE.lua", "-o, --output FILE": the option as --help shows it.
std::string optionForm(const CommandOption& option);

// The option lines of `program`'s --help: each form, then its help lines,
// the first beside it, the others below, at the program's help column.
std::string optionHelp(Program program);

#endif
