// Text from a user (an argument, a page parameter) shown in a one-line
// message of any front end.
#ifndef QUOTED_H
#define QUOTED_H

#include <string>

// `text` in quotes, fit for a one-line message: bytes that are not
// printable are shown as \xNN, so an argument cannot break the line.
std::string quoted(const std::string& text);

#endif
