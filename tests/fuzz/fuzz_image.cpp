// Fuzz target for texture files: each input is written to a file, bound with
// myBindTexture (which reads it as a PPM and must say so in exactly one
// line), bound again (which must find the same record and print nothing),
// and then sampled with getTexel at ordinary, negative, huge, infinite and
// not-a-number coordinates, wrapping and clamping. Every colour component
// must lie in [0, 1]; the sanitizers catch any read outside the pixel data.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "libImage.h"

namespace {

std::string texturePath;   // the file every input is written to

const float Coords[] = {
    0.0f, -0.0f, 0.25f, 0.5f, 0.999f, 1.0f, 1.0001f, 1.5f, 2.0f, 7.75f,
    -0.25f, -1.0f, -1.5f, -7.75f, FLT_MIN, 1e-40f, 8388607.5f, 1e9f, -1e9f,
    3e38f, -3e38f, FLT_MAX, -FLT_MAX, INFINITY, -INFINITY, NAN, -NAN,
};

void removeTempFiles()
{
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(texturePath).parent_path(), ignored);
}

void writeInput(const uint8_t* data, size_t size)
{
    FILE* fp = fopen(texturePath.c_str(), "wb");
    fuzzCheck(fp != nullptr, "the input file can be written");
    fuzzCheck(fwrite(data, 1, size, fp) == size, "the whole input is written");
    fuzzCheck(fclose(fp) == 0, "the input file is closed");
}

void checkRecord(const IMAGE* image)
{
    fuzzCheck(image != nullptr, "a file that opens is bound");
    fuzzCheck(Image == image && image->next == nullptr, "the bound record is the only one in the list");
    fuzzCheck(strcmp(image->name, texturePath.c_str()) == 0, "the record carries the file's name");
    if (!image->data) return;
    fuzzCheck(image->xsize >= 1 && image->xsize <= MaxImageSide, "a read image's width is in range");
    fuzzCheck(image->ysize >= 1 && image->ysize <= MaxImageSide, "a read image's height is in range");
}

void sampleEverywhere(IMAGE* image)
{
    for (int clamp = 0; clamp <= 1; clamp++) {
        image->clamp = clamp;
        for (float u : Coords)
            for (float v : Coords) {
                float r = -1, g = -1, b = -1;
                getTexel(image, u, v, r, g, b);
                fuzzCheck(isUnitColour(r) && isUnitColour(g) && isUnitColour(b),
                          "every texel component lies in [0, 1]");
            }
    }
}

// Empties the image list, so that the next input is read afresh.
void forgetTexture(IMAGE* image)
{
    free(image->data);
    free(image);
    Image = nullptr;
    CurrTex = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    stdoutToScratchFile();
    std::string dir = (std::filesystem::temp_directory_path() / "pixelpipe-fuzz-XXXXXX").string();
    fuzzCheck(mkdtemp(&dir[0]) != nullptr, "a temporary folder can be made");
    texturePath = dir + "/texture.ppm";
    fuzzCheck(texturePath.size() < sizeof(IMAGE::name), "the temporary file's name fits an image record");
    atexit(removeTempFiles);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeInput(data, size);
    clearPrinted();
    myBindTexture(texturePath.c_str());
    std::string message = printed();
    fuzzCheck(!message.empty() && message.find('\n') == message.size() - 1,
              "reading a texture file prints one line");
    IMAGE* image = CurrTex;
    checkRecord(image);

    clearPrinted();
    myBindTexture(texturePath.c_str());
    fuzzCheck(CurrTex == image && Image == image && image->next == nullptr,
              "binding the same name again finds the record read before");
    fuzzCheck(printedBytes() == 0, "binding a texture already read prints nothing");
    sampleEverywhere(image);
    forgetTexture(image);
    return 0;
}
