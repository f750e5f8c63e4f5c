// Writing the snapshot's picture under a temporary name in the folder it
// goes to, then renaming it into place.
#include "output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "libImage.h"
#include "options.h"
#include "png_file.h"

static std::string lowerCase(std::string text)
{
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // be, hence the cast.
    for (char& c : text) c = (char)tolower((unsigned char)c);
    return text;
}

static bool endsWith(const std::string& text, const std::string& end)
{
    // Strictly longer, so a path that is nothing but ".png" has no format.
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

ImageFormat imageFormatOf(const std::string& path)
{
    std::string name = lowerCase(path);
    if (endsWith(name, ".png")) return ImageFormat::Png;
    if (endsWith(name, ".ppm")) return ImageFormat::Ppm;
    return ImageFormat::Unknown;
}

static bool encode(FILE* fp, const RgbImage& image, ImageFormat format)
{
    if (format == ImageFormat::Png) return writePng(fp, image);
    writePPMHeader(fp, image.width, image.height);
    return fwrite(image.rgb.data(), 1, image.rgb.size(), fp) == image.rgb.size();
}

// The permissions a newly created file gets from the user's umask.
static mode_t newFileMode()
{
    // umask can be read only by setting it, so it is put back at once. A mask of 022 gives 0666 &
    // ~022 = 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool writeImageFile(const std::string& path, const RgbImage& image, std::string& error)
{
    // Being in the same folder keeps the rename within one file system, where it replaces the
    // target in one step.
    std::string temporary = path + ".XXXXXX";
    int fd = mkstemp(&temporary[0]);
    FILE* fp = (fd >= 0) ? fdopen(fd, "wb") : nullptr;
    if (!fp) {
        error = "cannot write " + quoted(path) + ": " + strerror(errno);
        if (fd >= 0) close(fd), unlink(temporary.c_str());
        return false;
    }
    // mkstemp creates the file as 0600, so its mode is widened here, while fd is still open.
    bool written = encode(fp, image, imageFormatOf(path)) && fchmod(fd, newFileMode()) == 0;
    int saved = errno;
    // fclose stands first so that it runs even after a failed write; it also reports errors in
    // flushing buffered data.
    written = (fclose(fp) == 0) && written;
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        // When `written` is true it was the rename that failed, and errno is its own.
        error = "cannot write " + quoted(path) + ": " + strerror(written ? errno : (saved ? saved : EIO));
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
