// Feeds any text to the reader of a pack's pixels, as the page hands it a
// pack's goal frame; the first two bytes choose a grid of 1 ... 16 by
// 1 ... 16. The reader takes exactly one entry of six lower-case hex
// digits or "------" per pixel, and what it takes packs back to the same
// text.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "packed_pixels.h"

static bool isEntry(const std::string& entry)
{
    if (entry == "------") return true;
    for (char c : entry)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    CapturedFrame frame;
    frame.columns = data[0] % 16 + 1;
    frame.rows = data[1] % 16 + 1;
    std::string pixels(reinterpret_cast<const char*>(data) + 2, size - 2);
    bool wellFormed = pixels.size() == (size_t)frame.columns * frame.rows * 6;
    for (size_t at = 0; wellFormed && at < pixels.size(); at += 6) wellFormed = isEntry(pixels.substr(at, 6));
    bool taken = unpackPixels(pixels, frame);
    fuzzCheck(taken == wellFormed, "the pixels are taken exactly when each is one entry");
    if (taken) fuzzCheck(packedPixels(frame) == pixels, "what is taken packs back to the same text");
    return 0;
}
