// Writing the snapshot's picture: PNG or binary PPM by the file's name,
// written under a temporary name and renamed, so that a failure never
// leaves a partial file behind.
#ifndef SNAPSHOT_OUTPUT_FILE_H
#define SNAPSHOT_OUTPUT_FILE_H

#include <string>

#include "framebuffer.h"

// Writes `image` to `path`; on failure returns false with the one-line
// reason (`no memory for ...` when memory ran out).
bool writeImageFile(const std::string& path, const RgbImage& image, std::string& error);

// Writes `text` to `path` the same way: whole, or not at all.
bool writeTextFile(const std::string& path, const std::string& text, std::string& error);

#endif
