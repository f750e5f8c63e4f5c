// Texture images: reading PPM files, binding, texel lookup and saving.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fixture.h"
#include "libImage.h"

namespace {

// Writes `bytes` to a fresh file in the test's temporary folder.
std::string fileWith(const std::string& name, const std::string& bytes)
{
    std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

const std::string TwoByOne = std::string("P6\n2 1\n255\n") + std::string("\x0a\x14\x1e\xff\x00\x80", 6);

// A 5 x 1 image whose texel x has red 10 x, and a 2 x 2 one.
IMAGE row5 = {};
IMAGE square2 = {};
unsigned char row5Data[15], square2Data[12] = {1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0};

float redAt(IMAGE& image, float u, float v)
{
    float r, g, b;
    getTexel(&image, u, v, r, g, b);
    return std::round(r * 255);
}

}  // namespace

class Images : public Program {
protected:
    void SetUp() override
    {
        Program::SetUp();
        for (int x = 0; x < 5; x++) row5Data[x * 3] = (unsigned char)(10 * x);
        row5 = {5, 1, row5Data, "row5", 0, 0, nullptr};
        square2 = {2, 2, square2Data, "square2", 0, 0, nullptr};
    }
};

TEST_F(Images, ReadsABinaryPPM)
{
    std::string path = fileWith("two.ppm", TwoByOne);
    EXPECT_EQ(printedBy([&] { myBindTexture(path.c_str()); }), path + ": 2 x 1 image\n");
    ASSERT_NE(CurrTex, nullptr);
    EXPECT_EQ(CurrTex->xsize, 2);
    EXPECT_EQ(CurrTex->ysize, 1);
    EXPECT_EQ(CurrTex->clamp, 0);
    ASSERT_NE(CurrTex->data, nullptr);
    const unsigned char expected[6] = {0x0a, 0x14, 0x1e, 0xff, 0x00, 0x80};
    for (int i = 0; i < 6; i++) EXPECT_EQ(CurrTex->data[i], expected[i]);
    EXPECT_EQ(find_image(path.c_str()), CurrTex);
}

TEST_F(Images, RefusesTextPPMAndKeepsTheRecordWithoutPixels)
{
    std::string path = fileWith("text.ppm", "P3\n2 1\n255\n1 2 3 4 5 6\n");
    EXPECT_EQ(printedBy([&] { myBindTexture(path.c_str()); }),
              "Unable to open file for texture '" + path + "': not a PPM (raw) file (c1=P, c2=3).\n");
    ASSERT_NE(CurrTex, nullptr);
    EXPECT_EQ(CurrTex->data, nullptr);
    IMAGE* record = CurrTex;
    CurrTex = nullptr;
    EXPECT_EQ(printedBy([&] { myBindTexture(path.c_str()); }), "");   // found, not read again
    EXPECT_EQ(CurrTex, record);

    // First bytes that could drive a terminal, or are no ASCII, or missing.
    const std::pair<const char*, const char*> odd[] = {
        {"\x1b[", "c1=?, c2=["}, {"\xe9\x0a", "c1=?, c2=?"}, {"\x7f", "c1=?, c2=?"}};
    for (const auto& [bytes, shown] : odd) {
        std::string file = fileWith("odd" + std::to_string(bytes[0] & 0xff) + ".ppm", bytes);
        EXPECT_EQ(printedBy([&] { myBindTexture(file.c_str()); }),
                  "Unable to open file for texture '" + file + "': not a PPM (raw) file (" + shown + ").\n");
    }
}

TEST_F(Images, ShortFileLeavesTheMissingPixelsBlack)
{
    std::string path = fileWith("short.ppm", std::string("P6\n2 2\n255\n") + "\x11\x22\x33\x44");
    printedBy([&] { myBindTexture(path.c_str()); });
    ASSERT_NE(CurrTex->data, nullptr);
    EXPECT_EQ(CurrTex->data[3], 0x44);
    for (int i = 4; i < 12; i++) EXPECT_EQ(CurrTex->data[i], 0) << i;
}

TEST_F(Images, RefusesBadHeadersWithOneLineNamingTheFile)
{
    const char* headers[] = {
        "P6\n",              "P6\n2\n",           "P6\nx 1 255\n",      "P6\n2 1\n",
        "P6\n0 1 255\n",     "P6\n2 0 255\n",     "P6\n-2 1 255\n",    "P6\n2 -1 255\n",
        "P6\n2 1 0\n",       "P6\n2 1 -255\n",    "P6\n16385 1 255\n", "P6\n1 16385 255\n",
        "P6\n99999999999999999999 1 255\n",      "P6\n# comment\n2 1 255\n",
        "P6\n65536 65536 255\n",                 "",
    };
    int n = 0;
    for (const char* header : headers) {
        std::string path = fileWith("bad" + std::to_string(n++) + ".ppm", std::string(header) + "xyzxyz");
        CurrTex = nullptr;
        std::string out = printedBy([&] { myBindTexture(path.c_str()); });
        EXPECT_EQ(countOf(out, "\n"), 1) << header;
        EXPECT_NE(out.find("'" + path + "'"), std::string::npos) << out;
        ASSERT_NE(CurrTex, nullptr) << header;
        EXPECT_EQ(CurrTex->data, nullptr) << header;
        float r, g, b;
        getTexel(CurrTex, 0.5f, 0.5f, r, g, b);   // no pixels to read: a fixed colour
        EXPECT_EQ(r + g + b, 2.0f);
    }
}

TEST_F(Images, AcceptsTheLargestSideAndAnyPositiveMaximum)
{
    std::string path = fileWith("wide.ppm", "P6 16384 1 65535 " + std::string(16384 * 3, '\x07'));
    EXPECT_EQ(printedBy([&] { myBindTexture(path.c_str()); }), path + ": 16384 x 1 image\n");
    ASSERT_NE(CurrTex->data, nullptr);
    EXPECT_EQ(CurrTex->data[16384 * 3 - 1], 7);
}

TEST_F(Images, SameNameIsReadOnce)
{
    std::string path = fileWith("once.ppm", TwoByOne);
    std::string out = printedBy([&] { myBindTexture(path.c_str()); });
    IMAGE* first = CurrTex;
    fileWith("once.ppm", "P6\n1 1\n255\n\x01\x02\x03");   // changed on disk: not read again
    out += printedBy([&] { myBindTexture(path.c_str()); });
    EXPECT_EQ(countOf(out, " image\n"), 1);
    EXPECT_EQ(CurrTex, first);
    EXPECT_EQ(CurrTex->xsize, 2);
}

TEST_F(Images, MissingFileIsReportedEveryTimeAndLeavesTheBinding)
{
    std::string path = fileWith("there.ppm", TwoByOne);
    printedBy([&] { myBindTexture(path.c_str()); });
    IMAGE* bound = CurrTex;
    std::string missing = testing::TempDir() + "not-there.ppm";
    EXPECT_EQ(printedBy([&] {
                  myBindTexture(missing.c_str());
                  myBindTexture(missing.c_str());
              }),
              "Unable to open input file\nUnable to open input file\n");
    EXPECT_EQ(CurrTex, bound);
    EXPECT_EQ(find_image(missing.c_str()), nullptr);
}

TEST_F(Images, HeaderCommentsAreRefusedAsNotSupported)
{
    const std::string comments = "bad PPM header (comments are not supported).";
    const std::string numbers = "bad PPM header (width, height and maximum value must be numbers "
                                "from 1, at most 16384 x 16384).";
    struct Case {
        const char* header;
        const std::string& reason;
    } cases[] = {
        {"P6\n# written by an editor\n2 1\n255\n", comments},
        {"P6 2 # width, then height\n1 255\n", comments},
        {"P6\n2 1\n#\n255\n", comments},
        {"P6#\n2 1 255\n", comments},
        {"P6\n2 x1 255\n", numbers},
        {"P6\n2 1\n", numbers},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string path = fileWith("comment" + std::to_string(n++) + ".ppm", std::string(c.header) + "xyzxyz");
        EXPECT_EQ(printedBy([&] { myBindTexture(path.c_str()); }),
                  "Unable to open file for texture '" + path + "': " + c.reason + "\n");
        ASSERT_NE(CurrTex, nullptr);
        EXPECT_EQ(CurrTex->data, nullptr) << c.header;
    }
}

// A FIFO would block the open or the read; a directory holds no image.
TEST_F(Images, NamesThatAreNoRegularFileAreNotOpenedAndALaterFileIsRead)
{
    struct Case {
        const char* kind;
        int (*make)(const char* path);
        int (*remove)(const char* path);
    } cases[] = {
        {"fifo", [](const char* path) { return mkfifo(path, 0600); }, unlink},
        {"directory", [](const char* path) { return mkdir(path, 0700); }, rmdir},
    };
    std::string bound = fileWith("bound.ppm", TwoByOne);
    for (const Case& c : cases) {
        std::string name = std::string("not-regular-") + c.kind + ".ppm";
        std::string path = testing::TempDir() + name;
        std::remove(path.c_str());   // left by an earlier run
        ASSERT_EQ(c.make(path.c_str()), 0) << path;
        printedBy([&] { myBindTexture(bound.c_str()); });
        IMAGE* before = CurrTex;
        EXPECT_EQ(printedBy([&] { myBindTexture(path.c_str()); }), "Unable to open input file\n") << c.kind;
        EXPECT_EQ(CurrTex, before);
        EXPECT_EQ(find_image(path.c_str()), nullptr);

        ASSERT_EQ(c.remove(path.c_str()), 0);
        fileWith(name, TwoByOne);
        EXPECT_EQ(printedBy([&] { myBindTexture(path.c_str()); }), path + ": 2 x 1 image\n") << c.kind;
        EXPECT_EQ(CurrTex, find_image(path.c_str()));
        ASSERT_NE(CurrTex->data, nullptr);
        std::remove(path.c_str());
    }
}

TEST_F(Images, NamesTooLongForTheRecordAreNotOpened)
{
    std::string longName = testing::TempDir() + std::string(90, 'n') + ".ppm";
    fileWith(std::string(90, 'n') + ".ppm", TwoByOne);
    EXPECT_EQ(printedBy([&] { myBindTexture(longName.c_str()); }), "Unable to open input file\n");
    EXPECT_EQ(CurrTex, nullptr);
    IMAGE* record = newimage(longName.c_str());
    EXPECT_EQ(strlen(record->name), sizeof record->name - 1);
}

TEST_F(Images, WrapKeepsTheFractionalPartAndClampStopsAtTheEnds)
{
    struct Case {
        float u;
        float wrapRed, clampRed;   // 10 x the texel column
    } cases[] = {
        {0.0f, 0, 0},     {0.25f, 10, 10}, {1.25f, 10, 40}, {-0.25f, 30, 0}, {-1.5f, 20, 0},
        {1.0f, 40, 40},   {2.0f, 0, 40},   {0.999f, 30, 30}, {-1.0f, 40, 0},  {7.75f, 30, 40},
    };
    for (const Case& c : cases) {
        row5.clamp = 0;
        EXPECT_EQ(redAt(row5, c.u, 0), c.wrapRed) << "wrap " << c.u;
        row5.clamp = 1;
        EXPECT_EQ(redAt(row5, c.u, 0), c.clampRed) << "clamp " << c.u;
    }
}

TEST_F(Images, TwoByTwoTruncatesToTheNearerTopLeftTexel)
{
    EXPECT_EQ(redAt(square2, 0.49f, 0.49f), 1);
    EXPECT_EQ(redAt(square2, 0.5f, 0.5f), 1);
    EXPECT_EQ(redAt(square2, 1, 0), 2);
    EXPECT_EQ(redAt(square2, 0, 1), 3);   // v = 1 is the bottom row
    EXPECT_EQ(redAt(square2, 1, 1), 4);
}

TEST_F(Images, NonFiniteAndHugeCoordinatesStayInsideTheImage)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int clamp : {0, 1}) {
        row5.clamp = clamp;
        for (float u : {nan, inf, -inf, 1e30f, -1e30f, 3e9f, -3e9f, 8388609.0f}) {
            float red = redAt(row5, u, u);
            EXPECT_TRUE(red == 0 || red == 10 || red == 20 || red == 30 || red == 40) << u;
        }
    }
}

TEST_F(Images, SavedFileNameTooLongIsRefused)
{
    snprintf(Image_name, sizeof Image_name, "%s", std::string(98, 's').c_str());
    Image_num = 10;
    std::string out = printedBy([] { save_image(); });
    EXPECT_EQ(Image_num, 11);
    EXPECT_EQ(out, "Saving image " + std::string(98, 's') + "10\nUnable to open file '" +
                       std::string(98, 's') + "10'\n");
    Image_name[0] = 0;
    Image_num = 0;
}

TEST_F(Images, NegativeSaveAreaWritesAnEmptyPicture)
{
    std::string prefix = testing::TempDir() + "negative";
    snprintf(Image_name, sizeof Image_name, "%s", prefix.c_str());
    Win[0] = -3;
    Win[1] = 2;
    printedBy([] { save_image(); });
    std::ifstream saved(prefix + "0", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "P6\n0 2\n255\n");
    Win[0] = Win[1] = 0;
    Image_name[0] = 0;
    Image_num = 0;
}


// A scene script's texture is read from the folders searched and from
// nothing beyond them: a symbolic link is followed only to another plain
// name of its own folder, and the first folder holding the name decides.
TEST_F(Images, AScriptsTextureIsReadOnlyFromWithinItsFolders)
{
    std::string base = testing::TempDir() + "script-textures-XXXXXX";
    ASSERT_NE(mkdtemp(&base[0]), nullptr);
    std::string texture = base + "/textures", own = base + "/own";
    ASSERT_EQ(mkdir(texture.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(own.c_str(), 0700), 0);
    std::ofstream(texture + "/plain.ppm", std::ios::binary) << TwoByOne;
    std::ofstream(base + "/outside.ppm", std::ios::binary) << TwoByOne;
    std::ofstream(own + "/elsewhere.ppm", std::ios::binary) << TwoByOne;
    ASSERT_EQ(mkfifo((texture + "/fifo.ppm").c_str(), 0600), 0);
    struct Link {
        const char* name;
        std::string target;
    } links[] = {
        {"alias.ppm", "plain.ppm"},   {"alias2.ppm", "alias.ppm"},  {"up.ppm", "../outside.ppm"},
        {"absolute.ppm", base + "/outside.ppm"}, {"dot.ppm", "./plain.ppm"}, {"loop1.ppm", "loop2.ppm"},
        {"loop2.ppm", "loop1.ppm"},  {"dangling.ppm", "gone.ppm"}, {"to-fifo.ppm", "fifo.ppm"},
        {"elsewhere.ppm", "../outside.ppm"},
    };
    for (const Link& link : links) ASSERT_EQ(symlink(link.target.c_str(), (texture + "/" + link.name).c_str()), 0);
    int folder = open(texture.c_str(), O_RDONLY | O_DIRECTORY), ownFolder = open(own.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    ASSERT_GE(ownFolder, 0);
    setTextureFolder(folder, texture);
    setMoreTextureFolders({ownFolder});

    const std::string unable = "Unable to open input file\n";
    struct Case {
        const char* name;
        ScriptTexture bound;
        std::string printed;
    } cases[] = {
        {"plain.ppm", ScriptTexture::Bound, "plain.ppm: 2 x 1 image\n"},
        {"alias2.ppm", ScriptTexture::Bound, "alias2.ppm: 2 x 1 image\n"},
        {"up.ppm", ScriptTexture::LeadsOut, ""},
        {"absolute.ppm", ScriptTexture::LeadsOut, ""},
        {"dot.ppm", ScriptTexture::LeadsOut, ""},
        {"loop1.ppm", ScriptTexture::LeadsOut, ""},
        {"elsewhere.ppm", ScriptTexture::LeadsOut, ""},   // not looked for in the script's folder
        {"dangling.ppm", ScriptTexture::Missing, unable},
        {"to-fifo.ppm", ScriptTexture::Missing, unable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptTexture bound = ScriptTexture::Missing;
        EXPECT_EQ(printedBy([&] { bound = bindScriptTexture(c.name); }), c.printed);
        EXPECT_EQ(bound, c.bound);
        EXPECT_EQ(find_image(c.name) != nullptr, c.bound == ScriptTexture::Bound);
    }
    setMoreTextureFolders({});
    setTextureFolder(AT_FDCWD);
    close(folder);
    close(ownFolder);
}

TEST(TextureNames, APlainFileNameHasNoFolderNoLeadingDotAndNoControlByte)
{
    for (const char* name : {"brick.ppm", "a", "two words.ppm", "été.ppm", "a..b.ppm", "x."})
        EXPECT_TRUE(isPlainFileName(name)) << name;
    for (const char* name : {"", ".", "..", ".hidden.ppm", "../brick.ppm", "sub/brick.ppm", "/etc/passwd", "a/",
                             "\x1b[2J.ppm", "line\nbreak.ppm", "del\x7f.ppm"})
        EXPECT_FALSE(isPlainFileName(name)) << name;
}
