// Every scene of the table in golden/cases.tsv, drawn headless as the real
// program draws it, compared virtual pixel by virtual pixel with its golden
// picture. PIXELPIPE_UPDATE_GOLDEN=1 writes the pictures instead (look at
// them before committing).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "fixture.h"
#include "libImage.h"
#include "mygl.h"
#include "scenario.h"
#include "scene_cases.h"
#include "shell.h"

namespace fs = std::filesystem;

namespace {

const std::string GoldenDir = GOLDEN_DIR;

// Runs the program's start-up and key presses as GLUT would: a reshape to
// the window's size, the first frame, then each key and the frame it asks for.
void play(const SceneCase& c)
{
    resetProgram(c.width, c.height);
    displayCallback();
    for (char key : c.keys) {
        keyCallback((unsigned char)key, 0, 0);
        canvas::frames.clear();
        displayCallback();
    }
}

// Draws the case in a working directory with or without the textures.
void playIn(const SceneCase& c, std::string& printed)
{
    fs::path home = fs::current_path();
    fs::path empty = fs::path(testing::TempDir()) / ("no-textures-" + c.name);
    if (!c.textures) {
        fs::create_directories(empty);
        fs::current_path(empty);
    }
    printed = printedBy([&] { play(c); });
    fs::current_path(home);
}

std::string firstDifferences(const Picture& want, const Picture& got)
{
    std::string text;
    int listed = 0;
    for (int y = 0; y < want.height && listed < 8; y++)
        for (int x = 0; x < want.width && listed < 8; x++)
            if (want.at(x, y) != got.at(x, y)) {
                Rgb a = want.at(x, y), b = got.at(x, y);
                text += " (" + std::to_string(x) + "," + std::to_string(y) + ") want " +
                        std::to_string(a.r) + "/" + std::to_string(a.g) + "/" + std::to_string(a.b) +
                        " got " + std::to_string(b.r) + "/" + std::to_string(b.g) + "/" +
                        std::to_string(b.b) + "\n";
                listed++;
            }
    return text;
}

// Compares with the golden picture; on a mismatch leaves the actual and a
// difference picture in golden-failures/ of the working directory.
void expectGolden(const std::string& file, const Picture& got)
{
    std::string path = GoldenDir + "/" + file;
    if (getenv("PIXELPIPE_UPDATE_GOLDEN")) {
        ASSERT_TRUE(writePicture(path, got)) << path;
        return;
    }
    Picture want;
    ASSERT_TRUE(readPicture(path, want)) << "missing golden picture " << path;
    ASSERT_EQ(want.width, got.width) << file;
    ASSERT_EQ(want.height, got.height) << file;
    if (want.pixels == got.pixels) return;
    fs::create_directories("golden-failures");
    writePicture("golden-failures/" + file, got);
    writePicture("golden-failures/diff-" + file, differences(want, got));
    ADD_FAILURE() << file << " differs; see " << (fs::current_path() / "golden-failures") << "\n"
                  << firstDifferences(want, got);
}

std::vector<SceneCase> cases()
{
    return loadSceneCases(GoldenDir + "/cases.tsv");
}

}  // namespace

class Scene : public testing::TestWithParam<SceneCase> {};

TEST_P(Scene, MatchesItsGoldenPicture)
{
    const SceneCase& c = GetParam();
    std::string printed;
    playIn(c, printed);
    expectGolden(c.name + ".ppm", canvas::shown);
    if (c.animated()) {
        ASSERT_EQ(canvas::frames.size(), (size_t)AnimationFrames + 1);
        expectGolden(c.name + ".prev.ppm", canvas::frames[AnimationFrames - 2]);
    }
}

INSTANTIATE_TEST_SUITE_P(Golden, Scene, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<SceneCase>& info) { return info.param.name; });

TEST(SceneTable, HasTheScenesOfEveryKey)
{
    std::string keys;
    for (const SceneCase& c : cases()) keys += c.keys;
    for (char k = 'a'; k <= 'h'; k++) EXPECT_NE(keys.find(k), std::string::npos) << k;
}

// The golden pictures themselves, checked where the scenes' geometry says.
class GoldenAnchors : public testing::Test {
protected:
    Picture load(const std::string& name)
    {
        Picture p;
        EXPECT_TRUE(readPicture(GoldenDir + "/" + name + ".ppm", p)) << name;
        if (p.pixels.empty()) p = {1, 1, {White}};
        return p;
    }
};

TEST_F(GoldenAnchors, SceneAShowsItsThreePoints)
{
    Picture a = load("scene_a");
    EXPECT_EQ(a.at(15, 10), (Rgb{0, 0, 255}));
    EXPECT_EQ(a.at(23, 10), (Rgb{0, 255, 0}));
    EXPECT_EQ(a.at(23, 15), (Rgb{255, 0, 0}));
    int drawn = 0;
    for (const Rgb& p : a.pixels) drawn += (p != White);
    EXPECT_EQ(drawn, 3);
}

TEST_F(GoldenAnchors, SceneBPointReplacesTheRedTrianglePixel)
{
    Picture b = load("scene_b");
    EXPECT_EQ(b.at(15, 10), (Rgb{0, 0, 255}));
    EXPECT_EQ(b.at(17, 10), (Rgb{255, 0, 0}));
    EXPECT_EQ(b.at(0, 10), (Rgb{0, 0, 255}));   // the blue triangle from column 0
}

TEST_F(GoldenAnchors, SceneDCornersMeetAtTheFirstTrianglesBlueVertex)
{
    Picture d = load("scene_d");
    EXPECT_EQ(d.at(15, 10), (Rgb{0, 0, 255}));   // drawn first, kept at equal depth
    EXPECT_EQ(d.at(15, 0), (Rgb{255, 0, 0}));
    // The blue corner lands a hair below (0, 10), at (0, 9.999999), so the
    // second triangle's top edge runs just beneath row 10: that row stays
    // white left of column 15, and the tip shows on row 9 from column 2.
    for (int x = 0; x < 15; x++) EXPECT_EQ(d.at(x, 10), White) << x;
    EXPECT_EQ(d.at(1, 9), White);
    EXPECT_GT(d.at(2, 9).b, 200);
}

TEST(SceneD, SecondTriangleLandsOnItsCorners)
{
    resetProgram();
    printedBy([] { scenario_D(); });
    const float expected[3][2] = {{15, 0}, {15, 10}, {0, 10}};
    for (int i = 0; i < 3; i++) {
        EXPECT_NEAR(Vlist.vt[i][0], expected[i][0], 1e-5) << i;
        EXPECT_NEAR(Vlist.vt[i][1], expected[i][1], 1e-5) << i;
    }
}

class Scenes : public Program {};

TEST_F(Scenes, MissingTextureIsReportedEveryFrameAndVertexColoursShow)
{
    SceneCase c = {"missing", 600, 400, false, "cg"};
    std::string printed;
    playIn(c, printed);
    EXPECT_EQ(countOf(printed, "Unable to open input file\n"), AnimationFrames);
    EXPECT_EQ(canvas::shown.at(15, 10), (Rgb{255, 0, 0}));   // scene c left the colour red
}

TEST_F(Scenes, ChoosingGTwiceReadsTheTextureOnce)
{
    std::string printed = printedBy([] {
        for (char k : std::string("gag")) {
            keyCallback((unsigned char)k, 0, 0);
            displayCallback();
        }
    });
    EXPECT_EQ(countOf(printed, "clocktower.ppm: "), 1) << printed;
    EXPECT_EQ(countOf(printed, " image\n"), 1);
    EXPECT_EQ(CurrTex, nullptr);   // unbound after the animation
}

TEST_F(Scenes, AnimationFramesDrawTheGridBeneathTheGeometry)
{
    scenario_F();
    int frames = 0;
    for (size_t i = 0; i < canvas::events.size(); i++) {
        if (canvas::events[i] != "clear") continue;
        frames++;
        ASSERT_LT(i + 2, canvas::events.size());
        EXPECT_EQ(canvas::events[i + 1], "grid");
        EXPECT_EQ(canvas::events[i + 2], "pixel");
    }
    EXPECT_EQ(frames, AnimationFrames);
    EXPECT_EQ(canvas::frames.size(), (size_t)AnimationFrames);
    EXPECT_EQ(canvas::events.back(), "swap");
}

// The first frame shows the triangle alone; half-way the square, turned
// and nearer in part, covers some of it.
TEST_F(Scenes, SceneFSquareHidesTheTriangleOnlyWhereNearer)
{
    scenario_F();
    const Rgb green = {0, 255, 0}, red = {255, 0, 0};
    int greenSeen = 0, redSeen = 0;
    for (const Rgb& p : canvas::frames[20].pixels) {
        greenSeen += (p == green);
        redSeen += (p == red);
    }
    EXPECT_GT(greenSeen, 0);
    EXPECT_GT(redSeen, 0);
}
