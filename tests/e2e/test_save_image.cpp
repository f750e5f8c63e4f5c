// save_image in a real GL window: the file it writes reads back, top row
// first, to the pixels glReadPixels gives and to what was drawn; it numbers
// the files it writes and reports a file it cannot open.
#include <GL/glut.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "libImage.h"
#include "mygl.h"
#include "scenario.h"
#include "screen.h"
#include "shell.h"

namespace fs = std::filesystem;

namespace {

const int WindowWidth = 600, WindowHeight = 400;

// The window opens beyond the screen's right edge so that it covers no
// other test's window; drawing and reading use the back buffer, which
// belongs to the GL whether or not the window is seen.
class GlWindow : public testing::Environment {
public:
    void SetUp() override
    {
        int argc = 1;
        char name[] = "test_save_image";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
        glutInitWindowSize(WindowWidth, WindowHeight);
        glutInitWindowPosition(8192, 0);
        glutCreateWindow("pixelpipe save_image test");
        glReadBuffer(GL_BACK);
    }
};

struct Rgb {
    int r, g, b;
};

// The window as glReadPixels gives it, rows from the bottom.
std::vector<unsigned char> readWindow(int width, int height)
{
    std::vector<unsigned char> rgb((size_t)width * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

// A PPM file read back with the program's own reader.
struct SavedFile {
    IMAGE image{};
    explicit SavedFile(const std::string& path)
    {
        snprintf(image.name, sizeof image.name, "%s", path.c_str());
        if (FILE* fp = fopen(path.c_str(), "rb")) {
            readPPM(&image, fp);
            fclose(fp);
        }
    }
    ~SavedFile() { free(image.data); }
    Rgb at(int x, int yFromTop) const
    {
        const unsigned char* p = image.data + ((size_t)yFromTop * image.xsize + x) * 3;
        return {p[0], p[1], p[2]};
    }
};

// Screen pixel, counted from the bottom left, at the centre of virtual
// pixel (x, y).
int centreColumn(int x) { return (int)std::floor((x + 0.5) * RealWidth / (VirtWidth + 0.5)); }
int centreRow(int y) { return (int)std::floor((y + 0.5) * RealHeight / (VirtHeight + 0.5)); }

class SaveImage : public testing::Test {
protected:
    std::string folder;

    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "pixelpipe-save-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        PixelSize = 20;
        init();
        myReshape(WindowWidth, WindowHeight);
        ScreenClear();
        Win[0] = WindowWidth;
        Win[1] = WindowHeight;
        Image_num = 0;
        setName(folder + "/shot");
    }
    void TearDown() override { fs::remove_all(folder); }

    static void setName(const std::string& name) { snprintf(Image_name, sizeof(STR), "%s", name.c_str()); }

    // save_image's output and the name of the file it wrote.
    std::string save(std::string* printed = nullptr)
    {
        std::string path = Image_name + std::to_string(Image_num);
        testing::internal::CaptureStdout();
        save_image();
        fflush(stdout);
        std::string out = testing::internal::GetCapturedStdout();
        if (printed) *printed = out;
        return path;
    }
};

struct DrawnPixel {
    int x, y;
    float r, g, b;
};

const DrawnPixel Drawn[] = {
    {0, 0, 1, 0, 0},        // bottom left: the file's last row
    {29, 0, 0, 1, 0},       // bottom right
    {0, 19, 0, 0, 1},       // top left: the file's first row
    {29, 19, 1, 1, 0},      // top right
    {12, 7, 0.5f, 0.25f, 0.75f},
};

TEST_F(SaveImage, FileHoldsTheDrawnPixelsTopRowFirst)
{
    for (const DrawnPixel& p : Drawn) setpixel(p.x, p.y, p.r, p.g, p.b);
    SavedFile saved(save());
    ASSERT_NE(saved.image.data, nullptr);
    ASSERT_EQ(saved.image.xsize, WindowWidth);
    ASSERT_EQ(saved.image.ysize, WindowHeight);
    for (const DrawnPixel& p : Drawn) {
        Rgb got = saved.at(centreColumn(p.x), WindowHeight - 1 - centreRow(p.y));
        SCOPED_TRACE("virtual pixel (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
        EXPECT_NEAR(got.r, p.r * 255, 1);
        EXPECT_NEAR(got.g, p.g * 255, 1);
        EXPECT_NEAR(got.b, p.b * 255, 1);
    }
    Rgb blank = saved.at(centreColumn(5), WindowHeight - 1 - centreRow(5));
    EXPECT_EQ(blank.r + blank.g + blank.b, 3 * 255);
}

// The whole window and a corner of it: Win picks the bottom-left area.
TEST_F(SaveImage, FileEqualsWhatGlReadPixelsGivesFlipped)
{
    const int Areas[][2] = {{WindowWidth, WindowHeight}, {45, 31}, {1, 1}};
    initZbuffer();
    scenario_C();
    DrawPixelGrid();
    std::vector<unsigned char> window = readWindow(WindowWidth, WindowHeight);
    for (const auto& area : Areas) {
        Win[0] = area[0];
        Win[1] = area[1];
        SavedFile saved(save());
        SCOPED_TRACE("area " + std::to_string(area[0]) + " x " + std::to_string(area[1]));
        ASSERT_NE(saved.image.data, nullptr);
        ASSERT_EQ(saved.image.xsize, area[0]);
        ASSERT_EQ(saved.image.ysize, area[1]);
        int mismatches = 0;
        for (int y = 0; y < area[1]; y++)
            for (int x = 0; x < area[0]; x++) {
                const unsigned char* want = &window[((size_t)y * WindowWidth + x) * 3];
                Rgb got = saved.at(x, area[1] - 1 - y);
                mismatches += got.r != want[0] || got.g != want[1] || got.b != want[2];
            }
        EXPECT_EQ(mismatches, 0);
    }
}

// Scene C's golden picture holds the virtual pixels, top row first, that
// the saved file must show at the pixel centres.
TEST_F(SaveImage, SavedSceneShowsItsGoldenPictureAtThePixelCentres)
{
    initZbuffer();
    scenario_C();
    SavedFile saved(save());
    SavedFile golden(GOLDEN_DIR "/scene_c.ppm");
    ASSERT_NE(saved.image.data, nullptr);
    ASSERT_NE(golden.image.data, nullptr);
    ASSERT_EQ(golden.image.xsize, VirtWidth + 1);
    ASSERT_EQ(golden.image.ysize, VirtHeight + 1);
    int drawn = 0;
    for (int y = 0; y < VirtHeight; y++)
        for (int x = 0; x < VirtWidth; x++) {
            Rgb want = golden.at(x, VirtHeight - y);
            Rgb got = saved.at(centreColumn(x), WindowHeight - 1 - centreRow(y));
            SCOPED_TRACE("virtual pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")");
            ASSERT_NEAR(got.r, want.r, 2);
            ASSERT_NEAR(got.g, want.g, 2);
            ASSERT_NEAR(got.b, want.b, 2);
            drawn += want.r + want.g + want.b != 3 * 255;
        }
    EXPECT_GT(drawn, 0) << "the golden picture of scene C is blank";
}

TEST_F(SaveImage, NamesFilesWithTheNextNumberAndSaysSo)
{
    setName(folder + "/frame_");
    Image_num = 7;
    std::string first, second;
    std::string firstPath = save(&first), secondPath = save(&second);
    EXPECT_EQ(first, "Saving image " + folder + "/frame_7\n");
    EXPECT_EQ(second, "Saving image " + folder + "/frame_8\n");
    EXPECT_EQ(Image_num, 9);
    EXPECT_TRUE(fs::is_regular_file(firstPath));
    EXPECT_TRUE(fs::is_regular_file(secondPath));
}

TEST_F(SaveImage, FolderThatDoesNotExistIsReportedAndNothingWritten)
{
    setName(folder + "/missing/shot");
    std::string printed;
    std::string path = save(&printed);
    EXPECT_EQ(printed, "Saving image " + path + "\nUnable to open file '" + path + "'\n");
    EXPECT_EQ(Image_num, 1);
    EXPECT_FALSE(fs::exists(folder + "/missing"));
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new GlWindow);
    return RUN_ALL_TESTS();
}
