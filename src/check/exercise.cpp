/*
 * Names an exercise's files for messages and takes its title from the first line of the task.
 */
#include "exercise.h"

std::string exerciseFile(const Exercise& exercise, const std::string& file)
{
    // Trailing slashes are dropped, so "ex/fan//" gives "ex/fan/goal.lua"; an empty folder gives
    // the file name alone.
    std::string folder = exercise.folder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder.empty() ? file : folder + "/" + file;
}

bool readTitle(const Exercise& exercise, std::string& title, std::string& error)
{
    std::string first = exercise.task.substr(0, exercise.task.find('\n'));
    // CRLF line ends leave a carriage return behind.
    if (!first.empty() && first.back() == '\r') first.pop_back();
    if (first.rfind("# ", 0) == 0 && first.find_first_not_of(' ', 2) != std::string::npos) {
        title = first.substr(first.find_first_not_of(' ', 2));
        return true;
    }
    error = exerciseFile(exercise, "task.md") + ":1: the task must begin with its title, a line \"# Title\"";
    return false;
}
