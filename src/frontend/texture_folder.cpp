/*
 * Opens the folder and hands its descriptor on, or turns the failure into a message.
 */
#include "texture_folder.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "libImage.h"
#include "quoted.h"

bool openTextureFolder(const std::string& folder, std::string& error)
{
    // O_DIRECTORY makes a plain file fail here, not later at a texture.
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        setTextureFolder(fd, folder);
        return true;
    }
    error = "texture folder " + quoted(folder) + ": " + strerror(errno) +
            "; give --textures the folder that holds clocktower.ppm and brick.ppm";
    return false;
}
