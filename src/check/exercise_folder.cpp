/*
 * Loads an exercise from its folder: the texts, then the settings in check.lua, then the test
 * scenes those settings name. The folder is set first, since the path of each part is asked of the
 * exercise itself. Reading stops at the first failure with its line in `error`, which leaves the
 * Exercise partly filled.
 */
#include "exercise_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "quoted.h"
#include "scene_script.h"
#include "script_file.h"

// The folder's own name, whatever slashes end it.
static std::string lastComponent(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // "goals/cube//" is "goals/cube" by now and gives "cube"; "/" alone keeps its slash and gives
    // an empty name.
    size_t slash = folder.find_last_of('/');
    return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

// A file of the exercise; a missing one is an error unless `optional`.
static bool readPart(const Exercise& exercise, const std::string& file, bool optional, std::string& text,
                     std::string& error)
{
    std::string path = exerciseFile(exercise, file);
    struct stat info;
    // Just ENOENT counts as missing: a file that is there but cannot be reached goes on to the
    // read, which reports why. `text` is left as the caller passed it.
    if (optional && stat(path.c_str(), &info) != 0 && errno == ENOENT) return true;
    std::string why;
    if (!readTextFile(path, (size_t)ScriptBudget::TextBytes, text, why)) {
        error = path + ": cannot read it: " + why;
        return false;
    }
    if (text.size() <= (size_t)ScriptBudget::TextBytes) return true;
    error = path + ": larger than 4 MB; an exercise's files are short texts";
    return false;
}

// The scripts check.lua names as test scenes, each a file of the folder.
static bool readTestScenes(Exercise& exercise, std::string& error)
{
    for (const SceneSetting& setting : exercise.settings.scenes) {
        TestScene scene;
        scene.name = setting.label();
        scene.letter = setting.letter;
        std::string problem;
        // A scene given by its letter has no file to read, so its text stays empty.
        if (!setting.letter && !readPart(exercise, setting.file, false, scene.text, problem)) {
            error = exerciseFile(exercise, "check.lua") + ":" + std::to_string(exercise.settings.scenesLine) +
                    ": the test scene " + problem;
            return false;
        }
        // One scene for each setting, in the same order, because packExercise pairs scenes and
        // settings by index.
        exercise.scenes.push_back(scene);
    }
    return true;
}

bool readExerciseFolder(const std::string& folder, Exercise& exercise, std::string& error)
{
    exercise.folder = folder;
    exercise.name = lastComponent(folder);
    struct stat info;
    bool found = stat(folder.c_str(), &info) == 0;
    if (!found || !S_ISDIR(info.st_mode)) {
        error = "cannot open the exercise " + quoted(folder) + ": " +
                (found ? std::string("not a folder") : std::string(strerror(errno))) +
                "; give the folder that holds task.md, start.lua and goal.lua";
        return false;
    }
    std::string settings;
    // Without a check.lua `settings` stays empty, and readCheckSettings still runs on that empty
    // text.
    if (!readPart(exercise, "task.md", false, exercise.task, error) || !readTitle(exercise, exercise.title, error) ||
        !readPart(exercise, "start.lua", false, exercise.start, error) ||
        !readPart(exercise, "goal.lua", false, exercise.goal, error) ||
        !readPart(exercise, "check.lua", true, settings, error))
        return false;
    return readCheckSettings(exerciseFile(exercise, "check.lua"), settings, exercise.settings, error) &&
           readTestScenes(exercise, error);
}
