// Program state shared by the benchmarks.
#include "bench_setup.h"

#include <cstdio>
#include <initializer_list>

#include "libImage.h"
#include "shell.h"

// Sets the shell's globals for a benchmark: pixel size and grid are assigned before init and
// myReshape run, and textures are loaded through the shell's own binding call.
void useWindowAtPixelSize(int pixelSize)
{
    PixelSize = pixelSize;
    Grid = (pixelSize != 1);
    init();
    myReshape(600, 400);
}

bool loadSampleTextures()
{
    for (const char* name : {"clocktower.ppm", "brick.ppm"}) {
        FILE* fp = fopen(name, "rb");
        if (!fp) {
            fprintf(stderr, "%s is missing here; run the benchmarks in the build folder, where the "
                            "build paints the textures\n", name);
            return false;
        }
        // This open only tells a missing file from an unreadable one; myBindTexture gets the name.
        fclose(fp);
        myBindTexture(name);
        if (!CurrTex || !CurrTex->data) {
            fprintf(stderr, "%s is not a readable PPM texture\n", name);
            return false;
        }
    }
    CurrTex = nullptr;
    return true;
}
