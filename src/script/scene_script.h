// Scene scripts: a scene written in Lua with the pipeline's own calls
// (myBegin, myColor, myVertex, myRotate, ...), run in a sandbox under
// counted budgets. The binding sees only a script's name and text: the
// front ends read files (or take text from a page) and hand it over.
//
// A display runs the script afresh in a new interpreter: the chunk once,
// then, if it defines `function draw(frame)`, each of its `frames` frames
// (1 ... AnimationFrames, as many as a built-in animation, default 1),
// begun as the built-in animations begin theirs.
// A failure (syntax, run time, budget) ends the display with one line
// "NAME:LINE: message", naming the script's own line.
#ifndef SCENE_SCRIPT_H
#define SCENE_SCRIPT_H

#include <set>
#include <string>
#include <vector>

#include "scenario.h"
#include "stages.h"
#include "user_scene.h"

// What one frame (or the chunk itself) may use, and what a whole display
// may use. Counted, not timed, so a script stops at the same line on every
// machine; only the last resort, a display's time, is a clock.
namespace ScriptBudget {
const long long Instructions = 20000000;       // Lua instructions
const long long Vertices = 250000;             // vertices drawn by myEnd
const long long TestedPixels = 20000000;       // pixels of triangle boxes tested
const long long DrawnPixels = 500000;          // virtual pixels drawn (points and triangles)
const long long DisplayInstructions = 60000000;   // a scene's own stages count in frames only
const long long DisplayVertices = 2000000;
const long long DisplayTestedPixels = 150000000;
const long long DisplayDrawnPixels = 15000000;
// Library work inside one instruction counts as instructions: each
// BytesPerInstruction bytes of a long string made (or of a text loaded),
// each element a table call walks, each value a call returns.
const long long BytesPerInstruction = 4;
const int ExtraArguments = 10000;              // values one call may pass to `...`
const long long MemoryBytes = 64LL << 20;      // the interpreter's memory, for a whole display
const long long TextBytes = 4LL << 20;         // the script's text, and a text given to load
// The last resort, the time the display's thread works: for a frame (or
// the chunk), and for a whole display (a scene's own stages may take
// seconds over an animation's frames, a call from C for each tested pixel).
const int FrameMilliseconds = 1000;
const int DisplayMilliseconds = 20000;
}  // namespace ScriptBudget

// A scene an answer to a stage exercise is drawn over: a script (its name
// and text) or, with `letter`, a built-in scene.
struct TestScene {
    std::string name;   // "fan.lua", or "scene g"
    std::string text;
    char letter = 0;
};

class Sandbox;

class SceneScript : public UserScene {
public:
    // The script called `name` in messages, with the text `text`, less a
    // byte-order mark and a first line starting with '#' (lines keep their
    // numbers).
    void setText(const std::string& name, const std::string& text);
    // A script whose text could not be had: every display fails with
    // `problem`, a line that names the script.
    void setUnreadable(const std::string& name, const std::string& problem);

    // From now on the script is an answer to a stage exercise: it may
    // assign `stage` alone and draw nothing; a display runs it, then draws
    // `scene` with its stage.
    void answerOver(Stage stage, const TestScene& scene);
    const TestScene& testScene() const { return scene; }

    const std::string& name() const override { return scriptName; }
    void reload() override {}
    void draw() override;
    int frames() const override { return framesDrawn; }

    // Where the script's textures are looked for after the texture folder,
    // in order, as messages name them: for a script from a file, its own
    // folder and the program's.
    void lookForTexturesIn(const std::vector<std::string>& folders) { textureFolders = folders; }
    // The texture names the last display bound, and those of them found in
    // no folder searched: what a link to the script would have to carry.
    const std::set<std::string>& boundTextures() const { return bound; }
    const std::set<std::string>& missingTextures() const { return missing; }

    // The failure line of the last display, or empty if it ran to its end.
    const std::string& lastError() const { return error; }
    // Whether a display prints its failure line with the program's
    // messages (the window does); otherwise the front end reports it.
    bool printErrors = true;

private:
    std::string run();
    std::string runOverScene(Sandbox& sandbox);

    std::string scriptName = "scene.lua";
    std::string text;
    std::string unreadable;
    std::string error;
    int framesDrawn = 1;
    bool answers = false;   // an answer to a stage exercise, over `scene`
    Stage stage = Stage::Inside;
    TestScene scene;
    std::vector<std::string> textureFolders;
    std::set<std::string> bound, missing;
};

#endif
