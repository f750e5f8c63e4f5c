/*
 * Holds the options of four programs in one table and answers look-ups over it. Each row carries a
 * mask of the programs that take it; optionsOf() filters the rows by one program's bit, and both
 * the look-up by name and the help text go through that filter, so they agree on which options a
 * program has. Callers get pointers to the rows themselves, not copies. A new option needs a row
 * here and a code in OptionCode.
 */
#include "command_options.h"

#include "scenario.h"
#include "shell.h"

namespace {

// Short names for the Program bits, so that a row can join them into its mask: Snapshot |
// Reference is 2 | 4 = 6.
const unsigned Window = WindowProgram, Snapshot = SnapshotProgram, Reference = ReferenceProgram,
               Check = CheckProgram;

// Help text only: upTo(20) gives "(1 ... 20)". The limit is passed in from the constant, so the
// help follows when that changes, but no value is checked here.
std::string upTo(int limit)
{
    return "(1 ... " + std::to_string(limit) + ")";
}

// In the order of every --help; an option whose help differs between
// programs has a row for each.
const std::vector<CommandOption>& table()
{
    // Built at the first call and constant after it, so a pointer to a row stays valid while the
    // program runs. Rows that share a name have separate program bits, or one program's help would
    // list both; --step is the exception, with two forms for Snapshot. Such a pair must share its
    // code and agree on taking a value, because getoptEntries() keeps just the first row of a
    // code. Where inBrief is left out, as for --help, it is null.
    static const std::vector<CommandOption> rows = {
        {"explore", 0, nullptr, ExploreOption, Window,
         {"the built-in scenes, with the step keys too"}, "the built-in scenes with the step keys"},
        {"window", 0, "WxH", WindowOption, Snapshot | Reference,
         {"window size in screen pixels (default 600x400)"}},
        {"keys", 0, "KEYS", KeysOption, Snapshot,
         {"the window's keys, pressed in order, each followed by",
          "the frame it asks for, e.g. 'c', 'tg', '/c', '<<<<d'"}},
        {"keys", 0, "KEYS", KeysOption, Reference,
         {"the window's keys, pressed in order, e.g. 'c', 'tg', '/c'"}},
        {"frame", 0, "N", FrameOption, Snapshot,
         {"frame N " + upTo(AnimationFrames) + " of the animation the keys end on,", "instead of the last picture"}},
        {"frame", 0, "N", FrameOption, Reference,
         {"frame N " + upTo(AnimationFrames) + " of the animation the keys end on,", "instead of the last one"}},
        {"frames", 0, "all", FramesOption, Snapshot,
         {"every frame of the animation the keys end on, into one",
          "GIF that loops (-o NAME.gif), ten frames a second"}},
        {"pixel-size", 0, "N", PixelSizeOption, Snapshot,
         {"start at virtual pixel size N " + upTo(MaxPixelSize) + " instead of 20,",
          "as if '<' or '>' were pressed first, without their lines"}},
        {"pixel-size", 0, "N", PixelSizeOption, Reference,
         {"start at virtual pixel size N " + upTo(MaxPixelSize) + " instead of 20"}},
        {"scene", 0, "FILE", SceneOption, Snapshot | Reference,
         {"a scene script in Lua, shown at start-up and by the key s"}},
        {"scene", 0, "FILE.lua", SceneOption, Window,
         {"a scene script, shown at start-up and by the key s", "(the file read afresh), with the step keys"},
         "a scene script"},
        {"textures", 0, "DIR", TexturesOption, Snapshot,
         {"folder holding clocktower.ppm and brick.ppm (default .);",
          "a scene script's textures are looked for there, then in",
          "the script's folder, then beside this program"}},
        {"textures", 0, "DIR", TexturesOption, Reference | Check,
         {"folder holding clocktower.ppm and brick.ppm (default .)"}},
        {"textures", 0, "DIR", TexturesOption, Window,
         {"where textures are looked for (default: the current",
          "folder); a scene script's are then looked for in its", "own folder, then beside this program"},
         "where textures are looked for"},
        {"exercise", 0, "DIR", ExerciseOption, Snapshot,
         {"the scene is an answer to this exercise: drawn in the",
          "exercise's window with its keys, its check printed;",
          "--show yours (the default), goal or difference (the",
          "checker's picture) of the first frame that differs,", "or of --frame N"}},
        {"exercise", 0, "DIR", ExerciseOption, Window,
         {"with --scene: the script as an answer to the exercise,",
          "in its window with its keys, the check's line at each",
          "display; the key x shows the goal, the difference"},
         "with --scene: the script as an answer to the exercise"},
        {"output", 'o', "FILE", OutputOption, Snapshot, {"where to write the picture: NAME.png or NAME.ppm"}},
        {"output", 'o', "FILE", OutputOption, Reference,
         {"GL's picture at the window's scale with its grid", "(.png or .ppm)"}},
        {"virtual", 0, nullptr, VirtualOption, Snapshot, {"one image pixel per virtual pixel, without the grid"}},
        {"virtual", 0, nullptr, VirtualOption, Reference,
         {"write -o and --diff with one pixel a virtual pixel,", "without the grid"}},
        {"diff", 0, "FILE", DiffOption, Reference,
         {"the difference picture: same pixels grey, only in",
          "pixelpipe magenta, only in GL cyan, colour differs yellow"}},
        {"diff-by", 0, "WHAT", DiffByOption, Reference,
         {"kind (as above, the default) or cause: each differing",
          "pixel in its cause's colour, as the legend line says"}},
        {"align", 0, "LIST", AlignOption, Reference,
         {"GL follows pixelpipe's conventions in -o and --diff:",
          "sample_point (sample at integer virtual coordinates),",
          "perspective (interpolate as pixelpipe does), clipping",
          "(draw pixelpipe's triangles unclipped), comma-separated;", "the counts are always GL's own"}},
        {"history", 0, "X,Y", HistoryOption, Snapshot,
         {"print what the pipeline did at virtual pixel (X, Y),",
          "counted from 0 at the bottom left, in the frame drawn,", "instead of the window's messages"}},
        {"history", 0, "X,Y", HistoryOption, Reference,
         {"print what pixelpipe did at virtual pixel (X, Y) and", "what GL drew there (with --json as JSON)"}},
        {"step", 0, "B", StepOption, Snapshot, {"draw the frame only up to the end of block B (from 1)"}},
        {"step", 0, "B.K", StepOption, Snapshot, {"... or up to pixel test K of block B, its pixel ringed"}},
        {"depth", 0, nullptr, DepthOption, Snapshot,
         {"draw the depth buffer: nearer darker, pale blue where", "nothing was written"}},
        {"show", 0, "difference", ShowOption, Snapshot,
         {"draw where the scene's own stages differ from",
          "pixelpipe's: missing magenta, extra cyan, colour", "yellow; the count is printed"}},
        {"timeline", 0, nullptr, TimelineOption, Snapshot,
         {"print the frame's blocks, in drawing order, with what",
          "set them up and their pixel tests, instead of the", "window's messages"}},
        {"json", 0, nullptr, JsonOption, Snapshot, {"print the history or the timeline as one JSON object"}},
        {"json", 0, nullptr, JsonOption, Reference, {"print the comparison as one JSON object"}},
        {"json", 0, nullptr, JsonOption, Check,
         {"print one JSON object instead, with every differing", "pixel and why it differs"}},
        {"junit", 0, "FILE", JunitOption, Check, {"also write JUnit XML, one test case a submission"}},
        {"diff", 0, "DIR", DiffOption, Check, {"also write a difference picture per submission, NAME.png"}},
        {"jobs", 0, "N", JobsOption, Check,
         {"check N submissions at a time, each in a process of its",
          "own (default: the machine's processors)"}},
        {"pack", 0, nullptr, PackOption, Check, {"write the exercise for the page, without its goal's script"}},
        {"output", 'o', "FILE", OutputOption, Check, {"where --pack writes it"}},
        {"help", 'h', nullptr, HelpOption, Window | Snapshot | Reference | Check, {"show this help and exit"}},
    };
    return rows;
}

// Where the help lines begin.
size_t helpColumn(Program program)
{
    // The window's longest form, "  --scene FILE.lua", is 18 characters, so with the gap of two
    // blanks its help starts exactly at 20.
    return program == WindowProgram ? 20 : 19;
}

}  // namespace

// Tests one bit of each row's mask and keeps the table's order. For --window the mask is 6: 6 & 2
// is not zero, so Snapshot takes it, while 6 & 1 is 0 and Window does not.
std::vector<const CommandOption*> optionsOf(Program program)
{
    std::vector<const CommandOption*> taken;
    // The loop variable must stay a reference: its address is kept, and that of a copy would
    // dangle after the pass.
    for (const CommandOption& option : table())
        if (option.programs & program) taken.push_back(&option);
    return taken;
}

// Compares whole strings, so neither "--scene=a.lua" nor a shortened "--sce" is found; a caller
// has to split off a value first. Of two rows with one name the first is returned, for --step the
// form B. The letter is tested before it is compared, since 0 means that there is no short form.
const CommandOption* optionNamed(Program program, const std::string& argument)
{
    // The vector lasts only for this loop, but its pointers lead into the static table, so the one
    // returned outlives it.
    for (const CommandOption* option : optionsOf(program))
        if (argument == std::string("--") + option->name ||
            (option->letter && argument == std::string("-") + option->letter))
            return option;
    return nullptr;
}

std::string optionForm(const CommandOption& option)
{
    // The std::string around "-" is needed: a bare literal plus a char would move a pointer by the
    // letter's value instead of joining text.
    std::string form = option.letter ? std::string("-") + option.letter + ", " : "";
    form += std::string("--") + option.name;
    return option.argument ? form + " " + option.argument : form;
}

// The first help line stands beside the form and each later one is indented by the full column.
// Nothing is wrapped, so the rows must break their own lines to fit a terminal.
std::string optionHelp(Program program)
{
    size_t column = helpColumn(program);
    std::string text;
    for (const CommandOption* option : optionsOf(program)) {
        std::string line = "  " + optionForm(*option);
        // At least two blanks follow the form. With column 19, "  --keys KEYS" is 13 characters
        // and gets 6 blanks; "  -o, --output FILE" is 19, so it gets 2 and its help starts at 21.
        // The 2 is added to the length rather than taken from the column because both are
        // unsigned, and a difference below zero would wrap to a huge count.
        line += std::string(line.size() + 2 <= column ? column - line.size() : 2, ' ');
        for (size_t i = 0; i < option->help.size(); i++)
            text += (i ? std::string(column, ' ') : line) + option->help[i] + "\n";
    }
    return text;
}
