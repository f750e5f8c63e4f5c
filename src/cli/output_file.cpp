// Writing the snapshot's picture under a temporary name in the folder it
// goes to, then renaming it into place. Each step keeps the errno of its
// own failure, so the message gives the true reason.
#include "output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "gif_file.h"
#include "image_format.h"
#include "libImage.h"
#include "png_file.h"
#include "quoted.h"
#include "temporary_file.h"

static int failureOf(FILE* fp) { return ferror(fp) ? (errno ? errno : EIO) : 0; }

static int writePpm(FILE* fp, const RgbImage& image)
{
    writePPMHeader(fp, image.width, image.height);
    if (int failure = failureOf(fp)) return failure;
    if (fwrite(image.rgb.data(), 1, image.rgb.size(), fp) != image.rgb.size()) return errno ? errno : EIO;
    return 0;
}

// The permissions a newly created file gets from the user's umask.
static mode_t newFileMode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The errno of the first step that failed, or 0.
static int writeTo(int fd, const std::function<int(FILE*)>& encode)
{
    FILE* fp = fdopen(fd, "wb");
    if (!fp) {
        int failure = errno;
        close(fd);
        return failure;
    }
    int failure = encode(fp);
    if (!failure && fflush(fp) != 0) failure = errno;
    if (!failure && fchmod(fd, newFileMode()) != 0) failure = errno;
    if (fclose(fp) != 0 && !failure) failure = errno;
    return failure;
}

static std::string problem(const std::string& path, int failure)
{
    if (failure == ENOMEM) return "no memory for writing " + quoted(path);
    return "cannot write " + quoted(path) + ": " + strerror(failure);
}

static bool writeFile(const std::string& path, const std::function<int(FILE*)>& encode, std::string& error)
{
    errno = 0;
    int fd = createTemporaryFile(path);
    if (fd < 0) {
        error = problem(path, errno);
        return false;
    }
    int failure = writeTo(fd, encode);
    if (!failure && !commitTemporaryFile(path)) failure = errno;
    if (failure) {
        discardTemporaryFile();
        error = problem(path, failure);
        return false;
    }
    return true;
}

// A GIF of the one picture, or of the frames given.
bool writeImageFile(const std::string& path, const RgbImage& image, std::string& error)
{
    return writeFile(path, [&](FILE* fp) {
        switch (imageFormatOf(path)) {
        case ImageFormat::Png: return writePng(fp, image);
        case ImageFormat::Gif: return writeGif(fp, {&image});
        default: return writePpm(fp, image);
        }
    }, error);
}

bool writeAnimationFile(const std::string& path, const std::vector<RgbImage>& frames, std::string& error)
{
    std::vector<const RgbImage*> pictures;
    for (const RgbImage& frame : frames) pictures.push_back(&frame);
    return writeFile(path, [&](FILE* fp) { return writeGif(fp, pictures); }, error);
}

bool writeTextFile(const std::string& path, const std::string& text, std::string& error)
{
    return writeFile(path, [&](FILE* fp) { return fwrite(text.data(), 1, text.size(), fp) == text.size() ? 0 : (errno ? errno : EIO); },
                     error);
}
