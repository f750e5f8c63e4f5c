// Saving the window as a binary PPM file. Kept apart from the texture code
// because it is the one image operation that reads the screen.
#include <algorithm>
#include <cstring>
#include <vector>

#include "libImage.h"
#include "messages.h"
#include "screen.h"

// Saves the Win[0] x Win[1] area at the window's bottom left. The window's
// rows are numbered from the bottom, so they are read last row first to put
// the top row first in the file. A name that would not fit a STR is refused;
// a negative size saves as an empty picture.
void save_image()
{
    char name[2 * sizeof(STR) + 16];
    snprintf(name, sizeof name, "%s%d", Image_name, Image_num);
    message("Saving image %s\n", name);
    Image_num++;
    FILE* fp = (strlen(name) < sizeof(STR)) ? fopen(name, "wb") : nullptr;
    if (!fp) {
        message("Unable to open file '%s'\n", name);
        return;
    }
    int width = std::max(Win[0], 0), height = std::max(Win[1], 0);
    writePPMHeader(fp, width, height);
    std::vector<unsigned char> row((size_t)width * 3);
    for (int y = height - 1; width > 0 && y >= 0; y--) {
        ScreenReadRow(y, width, row.data());
        fwrite(row.data(), 3, (size_t)width, fp);
    }
    fclose(fp);
}
