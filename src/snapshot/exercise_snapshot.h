// --exercise: the scene script drawn as an answer to an exercise, in the
// exercise's window with its keys, and a picture of the check (the
// answer's, the goal's or the difference) written for a teacher's figures.
#ifndef SNAPSHOT_EXERCISE_SNAPSHOT_H
#define SNAPSHOT_EXERCISE_SNAPSHOT_H

#include <string>

#include "options.h"

// 0, or the exit status with the problem in `error`: 2 for a bad exercise
// or a --frame it does not compare, 1 for an answer that fails or a
// picture that cannot be written. Prints the check's one line.
int exerciseSnapshot(const Options& options, std::string& error);

#endif
