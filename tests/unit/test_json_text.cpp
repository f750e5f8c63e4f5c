// The JSON pieces: numbers are written as printf's %.9g writes them (the
// texts the timeline and the history have always had), without printf.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "json_text.h"

static std::string printed(float f)
{
    if (!std::isfinite(f)) return "null";
    char text[32];
    snprintf(text, sizeof text, "%.9g", f);
    return text;
}

TEST(JsonNumber, WritesWhatPrintfWrites)
{
    const float cases[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 0.1f, -0.991999984f, 0.120000243f, 1e-4f, 9.99999975e-05f,
                           1.00000005e-4f, 0.00123456789f, 123456.789f, 99999999.5f, 999999936.0f, 1e9f, 1e10f,
                           -1e37f, 1e-45f, 1.17549435e-38f, 16777217.0f, 8388608.5f, 0.999999999f, 9.9999999e8f,
                           std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    for (float f : cases) EXPECT_EQ(jsonNumber(f), printed(f)) << printed(f);
}

// Ties at the ninth digit and the borders between two exponents are where
// a rounding by hand goes wrong.
TEST(JsonNumber, WritesWhatPrintfWritesAcrossTheRange)
{
    std::mt19937 random(26);
    for (int i = 0; i < 300000; i++) {
        uint32_t bits = random();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        ASSERT_EQ(jsonNumber(f), printed(f)) << bits;
    }
    for (int exponent = -6; exponent <= 10; exponent++) {
        float f = (float)std::pow(10.0, exponent);
        for (int k = 0; k < 2000; k++) f = std::nextafter(f, 0.0f);
        for (int k = 0; k < 4000; k++, f = std::nextafter(f, 1e30f)) ASSERT_EQ(jsonNumber(f), printed(f)) << f;
    }
    for (int i = 1; i < 200000; i++) {
        const float dyadic = std::ldexp((float)i, -(i % 40));   // short binary fractions: exact ties
        ASSERT_EQ(jsonNumber(dyadic), printed(dyadic)) << i;
        ASSERT_EQ(jsonNumber(-dyadic), printed(-dyadic)) << i;
    }
}

// Valid UTF-8 is written as it is, so a parser reads the name back as it
// was; what JSON cannot hold raw, or is no character, is escaped.
TEST(JsonString, KeepsValidUtf8AndEscapesTheRest)
{
    const struct {
        std::string text, json;
    } cases[] = {
        {"\xc3\xa9t\xc3\xa9.lua", "\"\xc3\xa9t\xc3\xa9.lua\""},                 // é, two bytes
        {"\xe2\x82\xac \xf0\x9f\x8e\xa8", "\"\xe2\x82\xac \xf0\x9f\x8e\xa8\""},  // three and four bytes
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"one\ntwo\x1b[31m\x7f", "\"one\\u000atwo\\u001b[31m\\u007f\""},
        {"\xe9t\xe9", "\"\\u00e9t\\u00e9\""},          // Latin-1, no UTF-8
        {"\xc3", "\"\\u00c3\""},                        // cut short at the end
        {"\xc0\xaf", "\"\\u00c0\\u00af\""},             // overlong '/'
        {"\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},  // a surrogate
        {"\xf4\x90\x80\x80", "\"\\u00f4\\u0090\\u0080\\u0080\""},  // beyond U+10FFFF
    };
    for (const auto& c : cases) EXPECT_EQ(jsonString(c.text), c.json) << c.json;
}
