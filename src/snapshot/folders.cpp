/*
 * Both functions depend on the process's current folder, so absolutePath must see a relative path
 * before enterTextureFolder changes what it is relative to.
 */
#include "folders.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "options.h"

std::string absolutePath(const std::string& path)
{
    if (path.empty() || path[0] == '/') return path;
    char here[4096];
    // If getcwd fails, the path stays relative.
    if (!getcwd(here, sizeof here)) return path;
    return std::string(here) + "/" + path;
}

bool enterTextureFolder(const std::string& folder, std::string& error)
{
    if (chdir(folder.c_str()) == 0) return true;
    error = "texture folder " + quoted(folder) + ": " + strerror(errno) +
            "; give --textures the folder that holds clocktower.ppm and brick.ppm";
    return false;
}
