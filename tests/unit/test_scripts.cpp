// The scene-script binding in the program's own process: what a display
// leaves behind, and the pixel history of a scripted scene.
#include <gtest/gtest.h>

#include "call_source.h"
#include "canvas.h"
#include "fixture.h"
#include "history.h"
#include "libImage.h"
#include "sandbox.h"
#include "scene_script.h"
#include "shell.h"
#include "user_scene.h"

namespace {

class SceneScripts : public Program {
protected:
    void TearDown() override { setUserScene(nullptr); }

    // Shows `text` as the scene 's' once.
    void show(const std::string& text)
    {
        script.setText("t.lua", text);
        setUserScene(&script);
        setScene('s');
        displayCallback();
    }

    SceneScript script;
};

TEST_F(SceneScripts, ADisplayLeavesNoTextureTextureModeOrScriptLineBehind)
{
    for (const char* ending : {"", "error('stop')\n"}) {
        SCOPED_TRACE(ending);
        printedBy([&] {
            show(std::string("myBindTexture('brick.ppm')\nmyPerspectiveCorrect(true)\n"
                             "myBegin(TRIANGLES) myVertex(0, 0, 0) myVertex(1, 0, 0) myVertex(0, 1, 0) myEnd()\n") +
                 ending);
        });
        EXPECT_EQ(CurrTex, nullptr);
        EXPECT_FALSE(PCTexMap);
        EXPECT_FALSE(CallSource.known());
        EXPECT_EQ(script.lastError(), *ending ? "t.lua:4: stop" : "");
    }
}

// The colour, texture coordinate and vertices a display (or a built-in
// scene) leaves behind do not reach the next display of a script.
TEST_F(SceneScripts, EveryDisplayStartsFromTheStartUpState)
{
    const char* triangle = "myBegin(TRIANGLES) myVertex(-1, -1, 0) myVertex(1, -1, 0) myVertex(1, 1, 0) myEnd()\n";
    const Rgb black = {0, 0, 0};
    show(std::string("myColor(0, 1, 0)\nmyTexCoord(0.5, 0.5)\n") + triangle);
    EXPECT_EQ(canvas::shown.at(25, 5), (Rgb{0, 255, 0}));
    show(triangle);
    EXPECT_EQ(canvas::shown.at(25, 5), black);
    printedBy([&] { keyCallback('c', 0, 0); });
    show(triangle);
    EXPECT_EQ(canvas::shown.at(25, 5), black);
    EXPECT_EQ(CurrTexCoord[0], 0.0f);
    printedBy([&] { show("myColor(1, 0, 0)\nmyBegin(POINTS) myVertex(0, 0, 0)\n"); });
    show("myEnd()\n");   // the vertex of the block left open is gone
    EXPECT_EQ(canvas::shown.at(15, 10), White);
}

TEST_F(SceneScripts, AHistoryRedrawPrintsNothingAndNamesTheLinesOfTheFrameAsked)
{
    const char* text =
        "print('drawn')\n"
        "frames = 3\n"
        "function draw(frame)\n"
        "  myBegin(POINTS)\n"
        "  myColor(frame / 3, 0, 0)\n"
        "  myVertex(0, 0, 0)\n"
        "  myEnd()\n"
        "end\n";
    EXPECT_EQ(printedBy([&] { show(text); }), "drawn\n");
    PixelHistory history;
    EXPECT_EQ(printedBy([&] { history = historyOf(15, 10, 2); }), "");
    EXPECT_EQ(history.scene, "t.lua");
    EXPECT_EQ(history.frames, 3);
    ASSERT_EQ(history.events.size(), 1u);
    const PixelEvent& point = history.events[0];
    EXPECT_EQ(point.frame, 2);
    EXPECT_STREQ(point.source.file, "t.lua");
    EXPECT_EQ(point.source.line, 4);
    EXPECT_EQ(point.lines[0].line, 6);
    EXPECT_FLOAT_EQ(point.colour[0], 2.0f / 3);
}

}  // namespace

// The clock behind the counted budgets: a run past its time ends at the
// line it stands on, wherever it is, even inside pcall, xpcall's handler or
// load's reader, and then nothing of the script runs again.
TEST(SandboxClock, EndsARunPastItsTimeWhereverItIs)
{
    const char* spinners[] = {
        "local x = 0\nwhile true do x = x + 1 end\n",
        "pcall(function()\n  while true do end\nend)\n",
        "xpcall(error, function()\n  while true do end\nend)\n",
        "load(function()\n  while true do end\nend)\n",
    };
    for (const char* text : spinners) {
        SCOPED_TRACE(text);
        Sandbox sandbox("t.lua", 0, 1000000);
        EXPECT_FALSE(sandbox.runChunk(text));
        EXPECT_EQ(sandbox.error(), "t.lua:2: the frame has worked for 0 ms, the most a scene script's frame may take");
    }
}
