// The table of scene cases in golden/cases.tsv, and the golden pictures of
// the virtual grid that belong to them.
#ifndef SCENE_CASES_H
#define SCENE_CASES_H

#include <ostream>
#include <string>
#include <vector>

#include "canvas.h"

struct SceneCase {
    std::string name;
    int width, height;
    bool textures;
    std::string keys;
    bool animated() const;   // the last scene chosen is F, G or H
};

// How test logs name a case.
void PrintTo(const SceneCase& c, std::ostream* os);

std::vector<SceneCase> loadSceneCases(const std::string& path);

// Golden pictures are binary PPM files, top row (y = VirtHeight) first.
bool readPicture(const std::string& path, Picture& picture);
bool writePicture(const std::string& path, const Picture& picture);

// Red where the pictures differ, grey where they agree.
Picture differences(const Picture& a, const Picture& b);

#endif
