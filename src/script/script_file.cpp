// Reading a scene script: only a regular file, and no more of it than a
// script may hold, so a FIFO, a device or a huge file cannot stall the
// program.
#include "script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// The folder part of `path`: "." for a bare name.
static std::string folderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The folder of the running program, where the build paints its sample
// textures; empty if the system does not say.
static std::string programFolder()
{
    char buffer[4096];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return "";
    return folderOf(std::string(buffer, (size_t)length));
}

ScriptFile::ScriptFile(const std::string& name, const std::string& filePath) : path(filePath)
{
    setUnreadable(name, name + ": not read yet");
    std::vector<std::string> folders = {folderOf(path)};
    std::string program = programFolder();
    if (!program.empty()) folders.push_back(program);
    lookForTexturesIn(folders);
}

static timespec modificationTime(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return timespec{};
    return info.st_mtim;
}

bool ScriptFile::changed() const
{
    timespec now = modificationTime(path);
    return now.tv_sec != readTime.tv_sec || now.tv_nsec != readTime.tv_nsec;
}

bool readTextFile(const std::string& path, size_t limit, std::string& text, std::string& why)
{
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) {
        why = strerror(errno);
        if (fd >= 0) close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        why = "not a regular file";
        return false;
    }
    text.clear();
    char buffer[65536];
    ssize_t got;
    while (text.size() <= limit && (got = read(fd, buffer, sizeof buffer)) != 0) {
        if (got < 0) {
            if (errno == EINTR) continue;
            why = strerror(errno);
            close(fd);
            return false;
        }
        text.append(buffer, (size_t)got);
    }
    close(fd);
    return true;
}

void ScriptFile::reload()
{
    readTime = modificationTime(path);
    std::string text, why;
    if (readTextFile(path, (size_t)ScriptBudget::TextBytes, text, why)) {
        problem.clear();
        setText(name(), text);
    } else {
        problem = name() + ": cannot read the scene script: " + why;
        setUnreadable(name(), problem);
    }
}
