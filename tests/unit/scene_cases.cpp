// Reading the scene table and the golden pictures.
#include "scene_cases.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "keys.h"
#include "libImage.h"
#include "scenario.h"

bool SceneCase::animated() const
{
    // Replays the keys from scene 'i', the one resetProgram starts in.
    return isAnimation(sceneAfter(keys, 'i'));
}

void PrintTo(const SceneCase& c, std::ostream* os)
{
    *os << c.name << " (" << c.width << " x " << c.height << ", keys \"" << c.keys << "\")";
}

// A row is name, tab, width, height and textures, then one separator and the keys up to the end of
// the line. For instance "cube", tab, "600 400 yes", tab, "tg" gives keys "tg" with textures on. A
// file that cannot be opened gives an empty list.
std::vector<SceneCase> loadSceneCases(const std::string& path)
{
    std::vector<SceneCase> cases;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        SceneCase c;
        std::string textures;
        std::getline(fields, c.name, '\t');
        fields >> c.width >> c.height >> textures;
        // Skips just the one separator after the textures word; without this the keys would begin
        // with it.
        fields.ignore(1);
        std::getline(fields, c.keys);
        c.textures = (textures == "yes");
        cases.push_back(c);
    }
    return cases;
}

bool readPicture(const std::string& path, Picture& picture)
{
    FILE* fp = fopen(path.c_str(), "rb");
    if (!fp) return false;
    // Zeroed so that a null data pointer after readPPM means that nothing was read.
    IMAGE image = {};
    testing::internal::CaptureStdout();   // readPPM announces the size: keep it out of the log
    readPPM(&image, fp);
    testing::internal::GetCapturedStdout();
    fclose(fp);
    if (!image.data) return false;
    picture.width = image.xsize;
    picture.height = image.ysize;
    picture.pixels.resize((size_t)image.xsize * image.ysize);
    for (int row = 0; row < image.ysize; row++)
        for (int x = 0; x < image.xsize; x++) {
            const unsigned char* p = image.data + ((size_t)row * image.xsize + x) * 3;
            // The file has its top row first, Picture its bottom row: with ysize 3, file row 0
            // becomes y = 2.
            picture.pixels[(size_t)(image.ysize - 1 - row) * image.xsize + x] = {p[0], p[1], p[2]};
        }
    free(image.data);
    return true;
}

bool writePicture(const std::string& path, const Picture& picture)
{
    std::vector<unsigned char> rgb;
    // Goes from the top row down, undoing the flip in readPicture.
    for (int y = picture.height - 1; y >= 0; y--)
        for (int x = 0; x < picture.width; x++) {
            Rgb p = picture.at(x, y);
            rgb.insert(rgb.end(), {p.r, p.g, p.b});
        }
    return writePPM(path.c_str(), picture.width, picture.height, rgb.data());
}

// Pixels are paired by index, so rows line up only for pictures of equal width. The result has the
// size of a.
Picture differences(const Picture& a, const Picture& b)
{
    Picture d = a;
    for (size_t i = 0; i < d.pixels.size() && i < b.pixels.size(); i++)
        d.pixels[i] = (a.pixels[i] == b.pixels[i]) ? Rgb{128, 128, 128} : Rgb{255, 0, 0};
    return d;
}
