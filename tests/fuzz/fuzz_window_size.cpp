// Feeds any text to the WIDTHxHEIGHT reader that the snapshot program's
// --window and the page's ?size= share, with any largest side: the first two
// bytes choose the largest side, the rest is the text. A size it accepts is
// within the limit and written only with digits and one 'x', so that
// writing it back and reading that again gives it once more; a text it
// refuses leaves the size as it was.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "window_size.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    int maxSide = 1 + ((data[0] << 8 | data[1]) % 16384);
    std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    int width = -7, height = -9;
    if (!parseWindowSize(text, maxSide, width, height)) {
        fuzzCheck(width == -7 && height == -9, "a refused size leaves the size as it was");
        return 0;
    }
    fuzzCheck(width >= 1 && width <= maxSide && height >= 1 && height <= maxSide,
              "an accepted size is within the limit");
    fuzzCheck(text.find_first_not_of("0123456789x") == std::string::npos && text.find('x') == text.rfind('x'),
              "an accepted size is digits and one 'x'");
    char canonical[32];
    snprintf(canonical, sizeof canonical, "%dx%d", width, height);
    int again = 0, againHeight = 0;
    fuzzCheck(parseWindowSize(canonical, maxSide, again, againHeight) && again == width && againHeight == height,
              "an accepted size reads back the same");
    return 0;
}
