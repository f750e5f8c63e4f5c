// Writing the snapshot's picture: PNG, binary PPM or GIF by the file's name,
// written under a temporary name and renamed, so that a failure never
// leaves a partial file behind.
#ifndef SNAPSHOT_OUTPUT_FILE_H
#define SNAPSHOT_OUTPUT_FILE_H

#include <string>
#include <vector>

#include "framebuffer.h"

// Writes `image` to `path`; on failure returns false with the one-line
// reason (`no memory for ...` when memory ran out).
bool writeImageFile(const std::string& path, const RgbImage& image, std::string& error);
// Writes the frames of an animation, all of one size, to a GIF `path`.
bool writeAnimationFile(const std::string& path, const std::vector<RgbImage>& frames, std::string& error);

// Writes `text` to `path` the same way: whole, or not at all.
bool writeTextFile(const std::string& path, const std::string& text, std::string& error);

#endif
