// An exercise: the task a teacher poses, the script a student starts from,
// the teacher's solution and the settings of the check. A folder holds it
// (task.md, start.lua, goal.lua, check.lua); a packed exercise holds all
// but the goal's script.
#ifndef EXERCISE_H
#define EXERCISE_H

#include <string>

#include "check_settings.h"
#include "scene_script.h"

struct Exercise {
    std::string name;      // the folder's own name
    std::string folder;    // as given, for the messages
    std::string title;     // task.md's first line, after "# "
    std::string task;      // task.md
    std::string start;     // start.lua
    std::string goal;      // goal.lua: never shown to a student
    CheckSettings settings;
    std::vector<TestScene> scenes;   // a stage exercise's, as settings.scenes names them
};

// The file of the exercise called `file` ("goal.lua"), as messages name it.
std::string exerciseFile(const Exercise& exercise, const std::string& file);

// The title of a task.md: its first line "# Title"; false with the line
// in `error` otherwise.
bool readTitle(const Exercise& exercise, std::string& title, std::string& error);

#endif
