// Fuzz target for scene scripts: each input is a script, run as one display
// of the key 's' on the start-up window. An input whose first byte is odd
// is the script's text itself (the seeds are the scenes, whose first byte is
// the '-' of a comment); otherwise the second byte chooses the pixel size
// (and, from 128, makes the script an answer to a stage exercise: the stage
// and the test scene it is drawn over chosen by that byte too) and every
// further byte one fragment of the Fragments table: the
// pipeline's calls, numbers wild and tame, loops, frames, draw, tables,
// strings, a scene's own stages and Lua's own syntax, so that most inputs
// come close to a script.
//
// Checks: setpixel gets only pixels of the grid (checked_screen.cpp); a
// failure is one line "fuzz.lua:LINE: message" (or "fuzz.lua: message"),
// and so is every warning, with the script's line and said once a display;
// the pipeline work stays within the budgets of the frames the script drew
// (a frame may overrun by one block); the display leaves no texture bound,
// the texture mode as it found it and no script line behind. The
// sanitizers and the leak check catch what the interpreter would leak or
// touch amiss.
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "call_source.h"
#include "checked_screen.h"
#include "fuzz_support.h"
#include "libImage.h"
#include "mygl.h"
#include "scene_script.h"
#include "shell.h"
#include "user_scene.h"

namespace {

const char* const Fragments[] = {
    "myBegin(TRIANGLES)\n", "myBegin(POINTS)\n", "myBegin(7)\n", "myEnd()\n", "myVertex(", "myColor(",
    "myTexCoord(", "myRotate(", "myTranslate(", "myScale(", "myFrustum(", "myLookAt(", "myMultMatrix({",
    "})", "myBindTexture(", "'brick.ppm'", "'../brick.ppm'", "'a/b'", "myPerspectiveCorrect(true)\n",
    "myPerspectiveCorrect(false)\n", "myLoadIdentity()\n", "0", "1", "-1", "0.5", "-1.5", "1e308",
    "0/0", "math.huge", "-math.huge", "2^31", "frame", "i", ", ", ")\n", "(", ")", "{", "}", "=", "+",
    "-", "*", "/", "..", "#", "[", "]", "frames = ", "frames = 3\n", "frames = 40\n",
    "function draw(frame)\n", "draw = ", "end\n", "for i = 1, 100 do\n", "for i = 1, 1e9 do\n",
    "while true do\n", "if frame then\n", "else\n", "local t = {}\n", "t[#t + 1] = ", "t = nil\n",
    "string.rep('x', 1e6)", "string.rep('x', 1e9)", "s = 'x' .. s\n", "print(", "error(", "pcall(function()\n",
    "end)\n", "return\n", "nil", "true", "'s'", "setmetatable({}, {__index = function() return 1 end})",
    "setmetatable({}, {__gc = print})", "load('return 1')()", "local function f() return f() + 1 end\n",
    "f()\n", "\n", " ", "--", "\0",
    // The mistakes the pipeline draws past, and the misspelt and missing.
    "myVertex(0, 0, 0)\n", "myBindTexture('nowhere.ppm')\n", "LINES", "'QUADS'", "myColour(", "mybegin(",
    // A scene's own stages, right and wrong.
    "stage.inside = function(a, b, c)\n", "stage.weights = function(px, py, ax, ay, bx, by, cx, cy)\n",
    "stage.viewport = function(x, y, w, h)\n", "stage.point = function(x, y)\n", "stage.depth = builtin.depth\n",
    "stage.texel = function(s, t, w, h, clamp)\n", "stage.colour = builtin.colour\n",
    "stage.texcoord = builtin.texcoord\n", "return ", "return builtin.inside(a, b, c)\n", "builtin.weights(",
    "stage = {}\n", "stage.x = print\n", "stage.inside = nil\n",
};
const int FragmentCount = sizeof Fragments / sizeof Fragments[0];

SceneScript script, answer;

// The test scenes an answer may be drawn over: the built-in ones, and a
// script of two triangles on a shared edge.
TestScene testScene(int choice)
{
    TestScene scene;
    if (choice < 8) {
        scene.letter = (char)('a' + choice);
        scene.name = std::string("scene ") + scene.letter;
        return scene;
    }
    scene.name = "edge.lua";
    scene.text = "myColor(1, 0, 0)\nmyBegin(TRIANGLES)\nmyVertex(-0.8, -0.8, 0) myVertex(0.8, -0.8, 0) myVertex(0.8, 0.8, 0)\n"
                 "myVertex(-0.8, -0.8, 0) myVertex(0.8, 0.8, 0) myVertex(-0.8, 0.8, 0)\nmyEnd()\n";
    return scene;
}

std::string scriptText(const uint8_t* data, size_t size, int& pixelSize, bool& answers)
{
    pixelSize = 20;
    answers = false;
    if (size == 0 || data[0] % 2 == 1) return std::string((const char*)data, size);
    if (size > 1) pixelSize = 1 + data[1] % 40;
    if (size > 1 && data[1] >= 128) {
        answers = true;
        answer.answerOver((Stage)(data[1] % StageCount), testScene((data[1] / StageCount) % 9));
    }
    std::string text;
    for (size_t i = 2; i < size; i++) text += Fragments[data[i] % FragmentCount];
    return text;
}

// "fuzz.lua:LINE: message" or "fuzz.lua: message", on one line.
bool isOneFailureLine(const std::string& line)
{
    const std::string name = "fuzz.lua:";
    if (line.compare(0, name.size(), name) != 0 || line.find('\n') != std::string::npos) return false;
    size_t digits = line.find_first_not_of("0123456789", name.size());
    if (digits == name.size()) return line[digits] == ' ';
    return digits != std::string::npos && line.compare(digits, 2, ": ") == 0;
}

// Every warning printed is "fuzz.lua:LINE: warning: ...", and no line and
// warning is said twice in one display.
bool warningsAreOncePerLine(const std::string& text)
{
    std::set<std::string> said;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.find(": warning: ") == std::string::npos || line.compare(0, 9, "fuzz.lua:") != 0) continue;
        size_t digits = line.find_first_not_of("0123456789", 9);
        if (digits == 9 || line.compare(digits, 11, ": warning: ") != 0) return false;
        if (!said.insert(line).second) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    stdoutToScratchFile();
    script.printErrors = false;
    answer.printErrors = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int pixelSize;
    bool answers;
    std::string text = scriptText(data, size, pixelSize, answers);
    SceneScript& script = answers ? answer : ::script;
    script.setText("fuzz.lua", text);
    setUserScene(&script);
    PixelSize = pixelSize;
    myReshape(600, 400);
    setScene('s');
    bool perspective = PCTexMap;
    long long tested = TestedPixels, drawn = DrawnPixels;
    clearPrinted();
    displayCallback();

    const std::string& error = script.lastError();
    fuzzCheck(error.empty() || isOneFailureLine(error), "a failure is one line naming the script and its line");
    fuzzCheck(warningsAreOncePerLine(printed()), "a warning names the script's line, once a display");
    long long frames = script.frames() + 1;   // the chunk has a budget of its own
    long long overrun = (long long)MAXPIX * MAXPIX;
    fuzzCheck(TestedPixels - tested <= frames * (ScriptBudget::TestedPixels + overrun),
              "the tested pixels stay within the budget");
    fuzzCheck(DrawnPixels - drawn <= frames * (ScriptBudget::DrawnPixels + overrun),
              "the drawn pixels stay within the budget");
    fuzzCheck(CurrTex == nullptr && PCTexMap == perspective && !CallSource.known(),
              "a display leaves no texture, texture mode or script line behind");
    return 0;
}
