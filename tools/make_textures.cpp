// Paints the sample textures (placeholder until the painter lands).
#include <cstdio>
#include <string>
#include <vector>

#include "libImage.h"

int main(int argc, char** argv)
{
    std::string dir = argc > 1 ? argv[1] : ".";
    std::vector<unsigned char> rgb(64 * 64 * 3, 128);
    bool ok = writePPM((dir + "/clocktower.ppm").c_str(), 64, 64, rgb.data()) &&
              writePPM((dir + "/brick.ppm").c_str(), 64, 64, rgb.data());
    return ok ? 0 : 1;
}
