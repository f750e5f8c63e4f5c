// Reading an exercise's folder: task.md, start.lua, goal.lua and, if it is
// there, check.lua.
#ifndef EXERCISE_FOLDER_H
#define EXERCISE_FOLDER_H

#include <string>

#include "exercise.h"

// False with one line naming the file (and its line) in `error`.
bool readExerciseFolder(const std::string& folder, Exercise& exercise, std::string& error);

#endif
