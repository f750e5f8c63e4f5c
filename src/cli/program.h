// The frame of a command-line front end (the snapshot and reference
// programs): the standard streams held open and checked at the end, the
// temporary picture removed on a signal, and a failure told in one line on
// standard error with its exit status.
#ifndef SNAPSHOT_PROGRAM_H
#define SNAPSHOT_PROGRAM_H

#include <functional>
#include <string>

// Runs `body`, which returns 0, or the exit status of a failure with the
// reason in `error` (or a status that needs no reason, with `error`
// empty); returns the process's exit status. The line names the program:
// "NAME: reason".
int runProgram(const char* name, const std::function<int(std::string& error)>& body);

#endif
