// WIDTHxHEIGHT as the front ends read it.
#include <gtest/gtest.h>

#include <string>

#include "window_size.h"

// Feeds parseWindowSize texts it must accept and texts it must refuse. Accepted sizes may equal
// the limit and may have leading zeros; refused ones must leave the caller's width and height
// untouched.
TEST(WindowSize, ReadsTwoSidesWithinTheLimit)
{
    struct Case {
        const char* text;
        int maxSide, width, height;
    } cases[] = {{"600x400", 16384, 600, 400}, {"1x1", 1, 1, 1}, {"16384x16384", 16384, 16384, 16384},
                 {"1280x7", 1280, 1280, 7}, {"0600x0400", 1280, 600, 400}};
    for (const Case& c : cases) {
        int width = 0, height = 0;
        EXPECT_TRUE(parseWindowSize(c.text, c.maxSide, width, height)) << c.text;
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(height, c.height) << c.text;
    }
}

TEST(WindowSize, RefusesAnythingElseAndKeepsTheSize)
{
    // The limit is 1280, so 1281 is one too many on either side. The last two strings need an
    // explicit length, or construction would stop at the embedded null character.
    const std::string refused[] = {
        "", "x", "600", "600x", "x400", "600X400", "600*400", "600x400x2", "0x400", "600x0",
        "1281x400", "600x1281",
        "4294967896x400",                  // wraps to 600 in 32 bits
        "99999999999999999999999999x400",  // beyond any integer
        "+600x400", "-600x400", " 600x400", "600x400 ", "600 x400", "600x+400", "6e2x400",
        std::string("600x400\0", 8), std::string("600\0x400", 8)};
    for (const std::string& text : refused) {
        // Start values that no text here spells, so any write on refusal shows.
        int width = 3, height = 4;
        EXPECT_FALSE(parseWindowSize(text, 1280, width, height)) << text;
        EXPECT_EQ(width, 3) << text;
        EXPECT_EQ(height, 4) << text;
    }
}
