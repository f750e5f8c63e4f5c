// The GIF writer, read back with giflib's own decoder: the frames, their
// colours, the frame delay and the loop; and the snapshot program's
// --frames all against its single frames.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "gif_file.h"

namespace {

// What a test compares of a GIF. Entry i of delays belongs to frame i.
struct Decoded {
    int width = 0, height = 0;
    std::vector<RgbImage> frames;
    std::vector<int> delays;
    bool loops = false;
};

// Every frame of the GIF at `path` as RGB, through giflib.
Decoded decode(const std::string& path)
{
    Decoded d;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif || DGifSlurp(gif) != GIF_OK) {
        // Without a handle the error code is in error, with one it is in gif->Error. ADD_FAILURE
        // does not stop the test; the result without frames then fails the caller's check of the
        // frame count.
        ADD_FAILURE() << "giflib cannot read " << path << ": " << GifErrorString(gif ? gif->Error : error);
        if (gif) DGifCloseFile(gif, &error);
        return d;
    }
    d.width = gif->SWidth;
    d.height = gif->SHeight;
    for (int i = 0; i < gif->ImageCount; i++) {
        const SavedImage& image = gif->SavedImages[i];
        // A frame's own colour map takes precedence over the one for the whole file.
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        RgbImage frame;
        frame.width = image.ImageDesc.Width;
        frame.height = image.ImageDesc.Height;
        for (int p = 0; p < frame.width * frame.height; p++) {
            // The raster holds one map index per pixel, not a colour.
            const GifColorType& c = map->Colors[image.RasterBits[p]];
            frame.rgb.insert(frame.rgb.end(), {c.Red, c.Green, c.Blue});
        }
        d.frames.push_back(frame);
        GraphicsControlBlock control;
        // The delay is in hundredths of a second; -1 marks a frame without a graphics control
        // block, which no expected delay matches.
        d.delays.push_back(DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK ? control.DelayTime : -1);
        for (int e = 0; e < image.ExtensionBlockCount; e++) {
            const ExtensionBlock& block = image.ExtensionBlocks[e];
            // This 11-byte application name introduces the loop extension. Only its presence is
            // noted, not the loop count.
            if (block.ByteCount == 11 && memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0) d.loops = true;
        }
    }
    DGifCloseFile(gif, &error);
    return d;
}

// colourAt gives 0xRRGGBB, so 0xff00ff becomes the bytes 255, 0, 255. It is a plain function
// pointer, so only lambdas without captures fit.
RgbImage picture(int width, int height, unsigned (*colourAt)(int x, int y))
{
    RgbImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            unsigned c = colourAt(x, y);
            image.rgb.insert(image.rgb.end(), {(unsigned char)(c >> 16), (unsigned char)(c >> 8), (unsigned char)c});
        }
    return image;
}

// Returns the path for decode or bytesOf. The file is closed first, so that buffered bytes are on
// disk before it is read back.
std::string written(const std::vector<const RgbImage*>& frames, const char* name)
{
    std::string path = testing::TempDir() + name;
    FILE* fp = fopen(path.c_str(), "wb");
    EXPECT_NE(fp, nullptr);
    EXPECT_EQ(writeGif(fp, frames), 0);
    fclose(fp);
    return path;
}

std::string bytesOf(const std::string& path)
{
    std::string bytes;
    FILE* fp = fopen(path.c_str(), "rb");
    // c is an int so that a 0xff byte is not taken for EOF. A file that cannot be opened gives an
    // empty string.
    for (int c; fp && (c = fgetc(fp)) != EOF;) bytes += (char)c;
    if (fp) fclose(fp);
    return bytes;
}

TEST(GifFile, FramesOfFewColoursComeBackExactlyWithTheirDelayAndTheLoop)
{
    // Red reaches 8 * 0x1f = 248 and blue 4 * 0x33 = 204, so neither leaves its byte. The 9 x 5 =
    // 45 colours fit a map of 256, which is why exact equality can be asked for.
    RgbImage a = picture(9, 5, [](int x, int y) { return (unsigned)(x * 0x1f0000 + y * 0x33); });
    RgbImage b = picture(9, 5, [](int x, int) { return x < 4 ? 0xffffffu : 0x000000u; });
    RgbImage c = picture(9, 5, [](int, int) { return 0xff00ffu; });   // one colour
    Decoded d = decode(written({&a, &b, &c}, "few.gif"));
    ASSERT_EQ(d.frames.size(), 3u);
    EXPECT_EQ(d.width, 9);
    EXPECT_EQ(d.height, 5);
    EXPECT_EQ(d.frames[0].rgb, a.rgb);
    EXPECT_EQ(d.frames[1].rgb, b.rgb);
    EXPECT_EQ(d.frames[2].rgb, c.rgb);
    EXPECT_EQ(d.delays, (std::vector<int>{GifFrameDelay, GifFrameDelay, GifFrameDelay}));
    EXPECT_TRUE(d.loops);
}

TEST(GifFile, AFrameOfMoreThan256ColoursComesBackClose)
{
    // Each of the 64 x 64 = 4096 pixels has its own colour, far more than the 256 a frame's map
    // can hold, so the colours must be reduced.
    RgbImage shaded = picture(64, 64, [](int x, int y) { return (unsigned)(x * 4 << 16 | y * 4 << 8 | 128); });
    Decoded d = decode(written({&shaded}, "many.gif"));
    ASSERT_EQ(d.frames.size(), 1u);
    long total = 0;
    int worst = 0;
    for (size_t i = 0; i < shaded.rgb.size(); i++) {
        // Both bytes are promoted to int before the subtraction, so the difference can be
        // negative.
        int off = abs(d.frames[0].rgb[i] - shaded.rgb[i]);
        total += off;
        worst = std::max(worst, off);
    }
    // giflib's median cut works on five bits a channel.
    EXPECT_LT((double)total / (double)shaded.rgb.size(), 8.0);
    // The mean alone could hide a few badly wrong pixels; this bounds every single channel value.
    EXPECT_LE(worst, 40);
}

TEST(GifFile, TheSameFramesGiveTheSameBytesAndAFullDiskItsError)
{
    // x * y reaches 39 * 29 = 1131, more than a byte; the excess lands in the three low bits of
    // green, which y * 8 leaves zero.
    RgbImage shaded = picture(40, 30, [](int x, int y) { return (unsigned)(x * 6 << 16 | y * 8 << 8 | x * y); });
    EXPECT_EQ(bytesOf(written({&shaded, &shaded}, "one.gif")), bytesOf(written({&shaded, &shaded}, "two.gif")));
    // Linux's /dev/full opens normally but fails each write with ENOSPC.
    FILE* full = fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    // Without a buffer the error comes up at the write itself, not at a later flush in fclose,
    // after writeGif has returned.
    setvbuf(full, nullptr, _IONBF, 0);
    EXPECT_EQ(writeGif(full, {&shaded}), ENOSPC);
    fclose(full);
}

// The snapshot program's animation against its frames one by one: exactly
// for a script's frames of a few flat colours, closely for scene g's
// textured ones.
class FramesAll : public testing::Test {
protected:
    // Each test has files of its own: ctest runs them side by side.
    std::string folder = testing::TempDir() + testing::UnitTest::GetInstance()->current_test_info()->name() + "-";
    // The window size here and the header expected in frameAlone must change together.
    std::string common = std::string(SNAPSHOT_PROGRAM) + " --textures " + TEXTURE_FOLDER + " --window 120x80 --pixel-size 4";

    // The command goes through the shell, so args and paths must not hold spaces or quotes meant
    // literally.
    Decoded animation(const std::string& args)
    {
        std::string gif = folder + "anim.gif";
        EXPECT_EQ(system((common + " " + args + " --frames all -o " + gif + " >/dev/null").c_str()), 0);
        return decode(gif);
    }

    // Frame `frame` as the snapshot program writes it alone, as RGB.
    std::string frameAlone(const std::string& args, int frame)
    {
        std::string ppm = folder + "frame.ppm";
        EXPECT_EQ(system((common + " " + args + " --frame " + std::to_string(frame) + " -o " + ppm + " >/dev/null").c_str()), 0);
        // The header must match byte for byte; what follows it is 120 * 80 * 3 = 28800 bytes of
        // RGB, in the same layout as a decoded frame.
        std::string bytes = bytesOf(ppm), header = "P6\n120 80\n255\n";
        EXPECT_EQ(bytes.compare(0, header.size(), header), 0);
        return bytes.substr(header.size());
    }
};

TEST_F(FramesAll, AScriptsFlatFramesComeBackExactlyInTheirOrder)
{
    std::string script = folder + "steps.lua";
    FILE* fp = fopen(script.c_str(), "w");
    ASSERT_NE(fp, nullptr);
    // Colour and corner both depend on the frame number: frame 1 is mostly blue with a corner at x
    // = 0.2, frame 5 pure red with it at x = 1. A frame out of order would therefore not match.
    fputs("frames = 5\nfunction draw(frame)\n  myColor(frame / 5, 0, 1 - frame / 5)\n  myBegin(TRIANGLES)\n"
          "  myVertex(-1, -1, 0) myVertex(frame / 5, -1, 0) myVertex(-1, 1, 0)\n  myEnd()\nend\n", fp);
    fclose(fp);
    Decoded d = animation("--scene " + script);
    ASSERT_EQ(d.frames.size(), 5u);
    for (int frame = 1; frame <= 5; frame++) {
        SCOPED_TRACE(frame);
        std::string alone = frameAlone("--scene " + script, frame);
        // Frames count from 1, the vector from 0. The cast is needed because a plain char may be
        // negative from 128 up, and giving both ends makes a difference in length fail too.
        EXPECT_TRUE(std::equal(alone.begin(), alone.end(), d.frames[frame - 1].rgb.begin(), d.frames[frame - 1].rgb.end(),
                               [](char a, unsigned char b) { return (unsigned char)a == b; }));
    }
    EXPECT_EQ(animation("--keys c").frames.size(), 1u) << "a still scene is one frame";
}

TEST_F(FramesAll, SceneGsFortyTexturedFramesComeBackClose)
{
    Decoded d = animation("--keys tg");
    ASSERT_EQ(d.frames.size(), 40u);
    // The first, the last and one between stand for all 40, as each needs its own run of the
    // program.
    for (int frame : {1, 17, 40}) {
        SCOPED_TRACE(frame);
        std::string alone = frameAlone("--keys tg", frame);
        const RgbImage& got = d.frames[frame - 1];
        // Must stop the test on a mismatch, since the loop below indexes both by one counter.
        ASSERT_EQ(got.rgb.size(), alone.size());
        long total = 0;
        for (size_t i = 0; i < got.rgb.size(); i++) total += abs(got.rgb[i] - (unsigned char)alone[i]);
        EXPECT_LT((double)total / (double)got.rgb.size(), 4.0);
    }
}

}  // namespace
