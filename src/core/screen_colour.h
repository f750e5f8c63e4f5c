// The byte the window stores for a colour component: one rule for every
// place that shows or names a colour's bytes (the framebuffer, the history
// text, the tests' canvas), so that what a history prints is what the
// picture holds.
#ifndef SCREEN_COLOUR_H
#define SCREEN_COLOUR_H

// Turns a component in 0 ... 1 into a byte; below 0 (and not a number) is 0,
// above 1 is 255.
using ColourRule = unsigned char (*)(float c);

// The rule for points of `pointSize` screen pixels. Mesa's rasteriser takes
// two ways. A point larger than one pixel rounds c * 255 to the nearest
// byte, ties to even (0.3 shows as 76). A point of one pixel goes through a
// 16-bit path: c * 65535, truncated, then its high byte (0.0067 shows as 1,
// 0.9933 as 254, 0.75 as 191). Either rule alone is off by one in many
// shaded pixels.
// In a few shaded pixels, mostly with the grid off, the window takes yet
// another way (0.02667 shows as 6 at pixel size 4, c * 255 cut rather than
// rounded); these rules do not follow it, and such a byte differs by one.
ColourRule colourRuleFor(float pointSize);

// colourRuleFor(pointSize)(c).
unsigned char screenByte(float c, float pointSize);

// The grey a difference picture shows a pixel that matches in: 96 ... 224
// by the colour's lightness, so the marks stand out and the scene stays
// readable.
unsigned char fadedGrey(const unsigned char* rgb);

#endif
