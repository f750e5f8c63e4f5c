// The folder the scenes' texture names are opened in, for the front ends
// that take --textures.
#ifndef TEXTURE_FOLDER_H
#define TEXTURE_FOLDER_H

#include <string>

// The scenes' texture names are opened relative to `folder`; the process
// stays where it was started, so output paths mean what the user typed.
// False with the reason and the fix if the folder cannot be opened.
bool openTextureFolder(const std::string& folder, std::string& error);

#endif
