/*
 * Copies the wanted frames of a script while it is drawn. cleared() starts `current`, pixelSet()
 * fills it, and swapped() stores a copy in `captured`; pixels and swaps count just when a clear
 * has begun the same frame.
 */
#include "frame_capture.h"

#include <algorithm>

#include "screen_colour.h"
#include "shell.h"

FrameCapture::FrameCapture(const std::vector<int>& frames, bool last) : wanted(frames), lastOnly(last) {}

bool FrameCapture::drawsIn(int frame)
{
    // The binary search relies on `wanted` being ascending.
    return wanted.empty() || std::binary_search(wanted.begin(), wanted.end(), frame);
}

bool FrameCapture::cleared()
{
    current.frame = frame;
    current.columns = VirtWidth + 1;
    current.rows = VirtHeight + 1;
    size_t pixels = (size_t)current.columns * current.rows;
    // The colours start white, so `written` alone tells an untouched pixel from one drawn in
    // white.
    current.rgb.assign(pixels * 3, 255);
    current.written.assign(pixels, 0);
    drawing = drawsIn(frame);
    byte = colourRuleFor((float)PixelSize);
    return false;
}

bool FrameCapture::pixelSet(int x, int y, const float* rgb)
{
    if (!drawing || current.frame != frame) return false;
    size_t at = (size_t)y * current.columns + x;
    current.written[at] = 1;
    for (int c = 0; c < 3; c++) current.rgb[at * 3 + c] = byte(rgb[c]);
    return false;
}

// A frame begins with a clear. The display's last swap, which an animation
// ends with, clears nothing: it shows the last frame again.
bool FrameCapture::swapped()
{
    if (!drawsIn(frame) || current.frame != frame || current.written.empty()) return false;
    // Each stored frame replaces the one before, which leaves the last.
    if (lastOnly) captured.clear();
    captured.push_back(current);
    return false;
}
