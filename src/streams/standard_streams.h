// The standard streams as the command-line front ends need them: held open
// at start-up, kept writing when a reader goes away, and checked at the end.
#ifndef STANDARD_STREAMS_H
#define STANDARD_STREAMS_H

#include <string>

// A standard stream closed at start-up would leave its number free for the
// next file the program opens (the window's X connection, the snapshot's
// picture), and console text would be written into it. Each closed one is
// given /dev/null opened for reading only: the number is taken, and a write
// there fails as it would on the closed stream.
void openClosedStandardStreams();

// A reader that goes away (`| head -1`) must cost neither the picture nor
// the window: SIGPIPE is ignored, so a write to the closed pipe fails with
// EPIPE and the program carries on; message() then stops writing.
void ignoreBrokenPipes();

// Standard output written line by line, so that a pipe or a file sees each
// message as it is printed, as a terminal does.
void printLineByLine();

// Flushes and closes standard output. False, with the reason, if something
// printed there was not written: `earlierFailure` is the errno of a write
// that failed before (0 for none), as errno itself is long gone by now. A
// reader that went away before reading everything is no failure.
bool finishStandardOutput(int earlierFailure, std::string& error);

#endif
