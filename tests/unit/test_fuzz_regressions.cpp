// Inputs the fuzzers found handled badly, kept as ordinary unit tests so that
// the fault stays fixed.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>

#include "fixture.h"
#include "history.h"
#include "libImage.h"
#include "mygl.h"
#include "shell.h"

class FuzzFindings : public Program {};

// A file that is not a binary PPM is reported with its first two bytes.
// Printed as they were, a line break or another control byte among them
// split the one-line message or sent the terminal an escape sequence.
TEST_F(FuzzFindings, NonPpmFileIsReportedOnOneLineWhateverItsFirstBytes)
{
    const std::string starts[] = {
        "1\n255\n\x01\x02" "2\x03o",   // as the fuzzer found it
        "\n\n", "P\r", "\x1b[2J", std::string("\0\t", 2), "\xff\xfe", "P",
    };
    int n = 0;
    for (const std::string& start : starts) {
        std::string path = testing::TempDir() + "not_ppm_" + std::to_string(n++) + ".ppm";
        std::ofstream(path, std::ios::binary) << start;
        std::string message = printedBy([&] { myBindTexture(path.c_str()); });
        ASSERT_FALSE(message.empty());
        EXPECT_EQ(message.back(), '\n');
        EXPECT_TRUE(std::none_of(message.begin(), message.end() - 1, [](char c) { return iscntrl((unsigned char)c); }))
            << message;
    }
}

TEST_F(FuzzFindings, UnprintableFirstBytesShowAsQuestionMarks)
{
    std::string path = testing::TempDir() + "digit_newline.ppm";
    std::ofstream(path, std::ios::binary) << "1\n255\n";
    EXPECT_EQ(printedBy([&] { myBindTexture(path.c_str()); }),
              "Unable to open file for texture '" + path + "': not a PPM (raw) file (c1=1, c2=?).\n");
}

// The fuzzer inspected a pixel, shrank the grid and drew a point there: the
// history named the point as drawn though SetPixel refused it as off-screen.
TEST_F(FuzzFindings, APointBeyondAShrunkGridIsNotInItsHistory)
{
    PixelProbe probe(20, 5, "i", 1, 1);
    Listening listening(probe);
    myReshape(200, 400);   // 10 x 20 virtual pixels: column 20 is gone
    myLoadIdentity();
    myBegin(POINTS);
    myVertex(3.0f, -0.5f, 0.0f);   // lands on (20, 5)
    std::string printed = printedBy([] { myEnd(); });
    EXPECT_EQ(printed, "ERROR:  attempting to set a pixel that is off-screen\n");
    EXPECT_TRUE(probe.history().events.empty());
}
