// A value a settings file assigned, taken out of the interpreter so that
// whoever reads the settings checks it in C++ with no Lua left running.
#ifndef SETTING_VALUE_H
#define SETTING_VALUE_H

#include <string>
#include <utility>
#include <vector>

struct SettingValue {
    enum Kind { Nil, Boolean, Number, Text, Table, Other };
    Kind kind = Nil;
    bool boolean = false;
    double number = 0;
    bool whole = false;           // a number with an integer value
    std::string text;             // a Text's bytes; for Other, its Lua type
    std::vector<SettingValue> items;                              // a Table's 1 ... n
    std::vector<std::pair<std::string, SettingValue>> fields;     // its names, sorted
    bool otherKeys = false;       // a Table with keys that are neither

    // "a string", "a number", "a table", ... as a message names the kind.
    std::string kindName() const;
};

// One assignment to a global of the settings file: the line that made it
// (the last one, where a name is assigned twice) and the value left.
struct Setting {
    std::string name;
    int line = 0;
    SettingValue value;
};

#endif
