// The folders a front end without a window works in: the scenes read their
// textures from the current folder, so the program moves into the one the
// user names, and output paths are made absolute first.
#ifndef SNAPSHOT_FOLDERS_H
#define SNAPSHOT_FOLDERS_H

#include <string>

// `path` as seen from the current folder, so that it still names the same
// file after the program moves into the texture folder.
std::string absolutePath(const std::string& path);

// Moves into `folder`; false with the reason and the fix if it cannot.
bool enterTextureFolder(const std::string& folder, std::string& error);

#endif
