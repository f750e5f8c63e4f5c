// A scene script kept in a file, for the front ends that have files: read
// when it is installed and again at each 's', so a student edits the file
// and presses 's'. The binding itself never touches a file.
#ifndef SCRIPT_FILE_H
#define SCRIPT_FILE_H

#include <ctime>
#include <string>

#include "scene_script.h"

// The text of a regular file, at most `limit` + 1 bytes of it (so a larger
// file is seen to be larger); false with the reason in `why`. A FIFO, a
// device or a huge file cannot stall the reader.
bool readTextFile(const std::string& path, size_t limit, std::string& text, std::string& why);

class ScriptFile : public SceneScript {
public:
    // The script `name` as messages call it, read from `path` (the same
    // unless the program has moved to another folder since). Its textures
    // are looked for in the texture folder, then in the script's folder,
    // then beside the program.
    ScriptFile(const std::string& name, const std::string& path);

    // Reads the file; what cannot be read makes every display fail with
    // one line saying why.
    void reload() override;
    // The problem of the last read, or empty if it was read.
    const std::string& readProblem() const { return problem; }
    // Whether the file's modification time differs from the last read's.
    bool changed() const;

private:
    std::string path;
    std::string problem;
    timespec readTime{};
};

#endif
