// The picture's file format, told by the name the user gives it.
#ifndef SNAPSHOT_IMAGE_FORMAT_H
#define SNAPSHOT_IMAGE_FORMAT_H

#include <string>

enum class ImageFormat { Png, Ppm, Gif, Unknown };

// By the extension, in any case: .png, .ppm or .gif.
ImageFormat imageFormatOf(const std::string& path);

#endif
