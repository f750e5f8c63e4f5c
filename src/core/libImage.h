// Texture images: the list of loaded images, the binary PPM ("P6") reader
// and writer, texture binding, and texel lookup with wrap or clamp addressing.
#ifndef LIBIMAGE_H
#define LIBIMAGE_H

#include <cstdio>
#include <string>
#include <vector>

#include "libDefs.h"

const int MaxImageSide = 16384;   // larger PPM sizes are refused

extern IMAGE* Image;       // head of the image list
extern IMAGE* CurrTex;     // the bound texture, or null for none
extern int Win[2];         // width and height of the area save_image reads
extern STR Image_name;     // file-name prefix for save_image
extern int Image_num;      // number appended to the next saved file's name

char* myMalloc(int size);
IMAGE* find_image(const char* name);
IMAGE* newimage(const char* name);
void readPPM(IMAGE* image, FILE* fp);
// The texel getTexel reads for (u, v) of an image with pixel data: its
// column and its row, counted from the top.
void texelPosition(const IMAGE* i, float u, float v, int& column, int& row);
void getTexel(const IMAGE* i, float u, float v, float& r, float& g, float& b);
// The same rule for an image of width x height texels, wrapping or clamping.
void texelOf(float u, float v, int width, int height, bool clamp, int& column, int& row);
// The colour of texel (column, row from the top), as getTexel reads it.
void texelColour(const IMAGE* i, int column, int row, float& r, float& g, float& b);
void myBindTexture(const char* name);
// A name a scene script may give a texture: a file's own name, without '/',
// a leading '.' or a control byte.
bool isPlainFileName(const char* name);
// How a scene script's texture name, a plain file name, was bound.
enum class ScriptTexture { Bound, Missing, LeadsOut };
// myBindTexture for a scene script: nothing beyond the folders searched is
// read, so a symbolic link there is followed only to another plain name of
// its own folder; one that leads elsewhere is LeadsOut, and no line is
// printed for it.
ScriptTexture bindScriptTexture(const char* name);
// Texture names are opened relative to this folder descriptor (AT_FDCWD,
// the current folder, at start-up); absolute names as they are. `shown`
// names the folder in messages.
void setTextureFolder(int folder, const std::string& shown = ".");
int textureFolder();
const std::string& textureFolderName();
// Folders looked in after the texture folder, in order: a scene script's
// own, while it is shown. None for the built-in scenes.
void setMoreTextureFolders(const std::vector<int>& folders);
void save_image();

// The header of a binary PPM file of w x h pixels with maximum value 255.
void writePPMHeader(FILE* fp, int w, int h);

// Writes a w x h RGB picture, top row first, as a binary PPM file.
// Returns false if the file cannot be written.
bool writePPM(const char* filename, int w, int h, const unsigned char* rgb);

#endif
