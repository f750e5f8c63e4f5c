#include "command_line.h"

#include <getopt.h>

#include <algorithm>

#include "quoted.h"

namespace {

// The option getopt_long just refused. A short one may sit inside a
// cluster (-Zq), where the argument as a whole would name the wrong one;
// getopt_long keeps its letter in optopt. A long one is the whole argument.
std::string optionNamed(char** argv)
{
    if (optopt > 0 && optopt < 256) return quoted(std::string("-") + (char)optopt);
    std::string argument = argv[optind - 1];
    return quoted(argument.substr(0, argument.find('=')));
}

// getopt_long's entries and short options for the options `program` takes;
// an option with two forms in --help is one entry.
std::vector<struct option> getoptEntries(Program program, std::string& letters)
{
    std::vector<struct option> entries;
    letters = ":";
    for (const CommandOption* o : optionsOf(program)) {
        int argument = o->argument ? required_argument : no_argument;
        auto same = [&](const struct option& entry) { return entry.val == o->code; };
        if (std::any_of(entries.begin(), entries.end(), same)) continue;
        entries.push_back({o->name, argument, nullptr, o->code});
        if (o->letter) letters += std::string(1, o->letter) + (o->argument ? ":" : "");
    }
    entries.push_back({nullptr, 0, nullptr, 0});
    return entries;
}

}  // namespace

bool readOptions(int argc, char** argv, Program program,
                 const std::function<bool(int, const std::string&)>& take, std::string& error,
                 std::vector<std::string>* operands)
{
    std::string letters;
    std::vector<struct option> table = getoptEntries(program, letters);
    opterr = 0;
    optind = 0;   // glibc starts afresh, also after an earlier command line
    int c;
    while ((c = getopt_long(argc, argv, letters.c_str(), table.data(), nullptr)) != -1) {
        if (c == HelpOption) return take(c, "");
        if (c == ':') {
            error = "option " + optionNamed(argv) + " needs a value; see --help";
            return false;
        }
        if (c == '?') {
            error = "unknown option " + optionNamed(argv) + "; see --help";
            return false;
        }
        if (!take(c, optarg ? optarg : "")) return false;
    }
    if (operands) {
        operands->assign(argv + optind, argv + argc);
        return true;
    }
    if (optind < argc) {
        error = "unexpected argument " + quoted(argv[optind]) + "; see --help";
        return false;
    }
    return true;
}

