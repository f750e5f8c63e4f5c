// Arguments shown in the snapshot program's one-line messages.
#ifndef SNAPSHOT_QUOTED_H
#define SNAPSHOT_QUOTED_H

#include <string>

// `text` in quotes, fit for a one-line message: bytes that are not
// printable are shown as \xNN, so an argument cannot break the line.
std::string quoted(const std::string& text);

#endif
