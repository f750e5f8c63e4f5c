/*
 * Chooses the picture format by comparing the end of a lower-cased copy of the path with the known
 * extensions.
 */
#include "image_format.h"

#include <cctype>

static std::string lowerCase(std::string text)
{
    // tolower is undefined for negative values, hence the cast.
    for (char& c : text) c = (char)tolower((unsigned char)c);
    return text;
}

static bool endsWith(const std::string& text, const std::string& end)
{
    // A name that is only ".png" does not match.
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

ImageFormat imageFormatOf(const std::string& path)
{
    std::string name = lowerCase(path);
    if (endsWith(name, ".png")) return ImageFormat::Png;
    if (endsWith(name, ".ppm")) return ImageFormat::Ppm;
    if (endsWith(name, ".gif")) return ImageFormat::Gif;
    return ImageFormat::Unknown;
}
