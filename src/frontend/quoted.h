// Text from a user (an argument, a page parameter) shown in a one-line
// message of any front end.
#ifndef QUOTED_H
#define QUOTED_H

#include <string>

// `text` in quotes, fit for a one-line message: bytes that are not
// printable are shown as \xNN, so an argument cannot break the line.
std::string quoted(const std::string& text);

// `text` fit for one line as it is, but for its control bytes (a line
// break among them), shown as \xNN: a script's error message, a file name.
std::string oneLine(const std::string& text);

#endif
