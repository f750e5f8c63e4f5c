#include "exercise_page.h"

#include <emscripten.h>

#include <string>
#include <vector>

#include "answer_check.h"
#include "difference_picture.h"
#include "exercise_check.h"
#include "exercise_pack.h"
#include "framebuffer.h"
#include "messages.h"
#include "scene_script.h"
#include "screen.h"
#include "shell.h"
#include "user_scene.h"

namespace {

// What an exercise sets up of the shell: the window, and what its keys
// change (pixel size, grid, texturing).
struct ShellState {
    int width = 600, height = 400, pixelSize = 20, grid = 1;
    bool perspective = false;
};

ShellState shellNow()
{
    return {RealWidth, RealHeight, PixelSize, Grid, PCTexMap};
}

void putShell(const ShellState& state)
{
    QuietMessages quiet;
    Grid = state.grid;
    PCTexMap = state.perspective;
    if (state.pixelSize != PixelSize) setPixelSize(state.pixelSize);
    if (state.width != RealWidth || state.height != RealHeight) myReshape(state.width, state.height);
}

ShellState startUp, exerciseShell;
CheckResult lastCheck;
SceneScript* pageAnswer = nullptr;   // the editor's script, as the page draws it

// The shell as check.lua sets it up for a scene: the start-up shell in the
// exercise's window, then its keys.
void exerciseShellFor(const CheckSettings& settings)
{
    QuietMessages quiet;
    ShellState wanted = startUp;
    wanted.width = settings.width;
    wanted.height = settings.height;
    putShell(wanted);
    for (unsigned char key : settings.keys) keyCallback(key, 0, 0);
}

ExerciseCheck check(exerciseShellFor);

// The check and the pictures are made in the shell as the exercise set it
// up, whatever keys the student pressed since; the page's shell, scene and
// waiting redisplay come back afterwards.
class InExerciseShell {
public:
    InExerciseShell()
        : before(shellNow()), scene(CurrScenario), user(userScene()),
          redisplay(screenFramebuffer().redisplayRequested)
    {
        putShell(exerciseShell);
    }
    ~InExerciseShell()
    {
        putShell(before);
        setScene(scene);
        setUserScene(user);
        screenFramebuffer().redisplayRequested = redisplay;
    }
    InExerciseShell(const InExerciseShell&) = delete;
    InExerciseShell& operator=(const InExerciseShell&) = delete;

private:
    ShellState before;
    char scene;
    UserScene* user;
    bool redisplay;
};

const ExerciseCheck::Scene& shownScene()
{
    return *check.scenes()[check.shownIndex()];
}

const CapturedFrame* goalFrame(int frame)
{
    for (const CapturedFrame& f : shownScene().goal.frames)
        if (f.frame == frame) return &f;
    return nullptr;
}

// The editor's script is drawn over the scene the pictures show.
void answerOverShownScene()
{
    if (!check.staged() || !pageAnswer) return;
    const TestScene& scene = shownScene().script.testScene();
    if (pageAnswer->testScene().name == scene.name) return;
    pageAnswer->answerOver((Stage)check.settings().stage, scene);
    ScreenRedisplay();
}

}  // namespace

void rememberStartUpShell()
{
    startUp = shellNow();
}

void drawAnswersWith(SceneScript& script)
{
    pageAnswer = &script;
}

extern "C" {

// Sets the shell up as an exercise does: the start-up shell in a window of
// `width` x `height`, then its keys pressed, without messages; the page's
// next display shows it. The goal's frames follow with pageExerciseFrame.
// 1 if it opened; with the page's shell as it was, -1 for a key that
// check.lua refuses and 0 for a grid other than the pack's (`columns` x
// `rows` at `pixelSize`, `grid` on or off).
EMSCRIPTEN_KEEPALIVE int pageExerciseOpen(int width, int height, const char* keys, int framesDrawn, int reveal,
                                          int columns, int rows, int pixelSize, int grid)
{
    for (const char* key = keys; *key; key++)
        if (!isExerciseKey((unsigned char)*key)) return -1;
    ShellState before = shellNow();
    ShellState wanted = startUp;
    wanted.width = width;
    wanted.height = height;
    {
        QuietMessages quiet;
        putShell(wanted);
        for (const char* key = keys; *key; key++) keyCallback((unsigned char)*key, 0, 0);
    }
    if (VirtWidth + 1 != columns || VirtHeight + 1 != rows || PixelSize != pixelSize || (Grid != 0) != (grid != 0)) {
        putShell(before);
        return 0;
    }
    exerciseShell = shellNow();
    CheckedGoal goal;
    goal.framesDrawn = framesDrawn;
    goal.reveal = reveal == 0 ? Reveal::Picture : reveal == 1 ? Reveal::Pixels : Reveal::Blocks;
    goal.explained = false;   // the page tells the goal's side from the pack
    CheckSettings settings;
    settings.width = width;
    settings.height = height;
    settings.keys = keys;
    settings.reveal = goal.reveal;
    {
        InExerciseShell shell;
        check.openPacked(settings, goal);
    }
    lastCheck = CheckResult();
    return 1;
}

// A stage exercise: the answer defines the stage called `name` alone,
// drawn over the scenes pageExerciseScene adds. 0 for no such stage.
EMSCRIPTEN_KEEPALIVE int pageExerciseStage(const char* name)
{
    Stage stage;
    if (!stageNamed(name, stage)) return 0;
    check.askForStage((int)stage);
    return 1;
}

// A test scene of the stage exercise: called `name`, the script `text`
// (`length` bytes) or the built-in scene `letter`, drawn after `keys`;
// its goal's frames follow with pageExerciseFrame. -1 for a key check.lua
// refuses.
EMSCRIPTEN_KEEPALIVE int pageExerciseScene(const char* name, const char* text, int length, int letter,
                                           const char* keys, int framesDrawn, int reveal)
{
    for (const char* key = keys; *key; key++)
        if (!isExerciseKey((unsigned char)*key)) return -1;
    TestScene scene;
    scene.name = name;
    scene.text.assign(text, (size_t)length);
    scene.letter = letter >= 'a' && letter <= 'h' ? (char)letter : 0;
    CheckedGoal goal;
    goal.framesDrawn = framesDrawn;
    goal.reveal = reveal == 0 ? Reveal::Picture : reveal == 1 ? Reveal::Pixels : Reveal::Blocks;
    goal.explained = false;
    check.addPackedScene(name, keys, scene, goal);
    if (check.scenes().size() == 1 && pageAnswer) {
        pageAnswer->answerOver((Stage)check.settings().stage, scene);
        ScreenRedisplay();
    }
    return 1;
}

// Frame `frame` of the goal (of the last scene added), its pixels as the
// pack holds them (`length` bytes); 0 if they do not fill its grid.
EMSCRIPTEN_KEEPALIVE int pageExerciseFrame(int frame, const char* pixels, int length)
{
    ExerciseCheck::Scene& scene = *check.scenes().back();
    CapturedFrame captured;
    captured.frame = frame;
    {
        InExerciseShell shell;
        check.setUp(scene);
        captured.columns = VirtWidth + 1;
        captured.rows = VirtHeight + 1;
    }
    if (!unpackPixels(std::string(pixels, (size_t)length), captured)) return 0;
    scene.goal.frames.push_back(std::move(captured));
    return 1;
}

// Checks the `length` bytes at `text` as the answer, as the checker checks
// a submission: "solved", "N pixels differ (...)" or the script's failure.
EMSCRIPTEN_KEEPALIVE const char* pageExerciseCheck(const char* text, int length)
{
    static std::string line;
    if (check.scenes().empty() || check.scenes().back()->goal.frames.empty()) return "";
    {
        InExerciseShell shell;
        SceneScript answer;
        answer.setText("scene.lua", std::string(text, (size_t)length));
        lastCheck = check.check(answer, "scene.lua");
    }
    answerOverShownScene();
    line = verdictText(lastCheck);
    return line.c_str();
}

// The scene the pictures and the marks show: its index in the pack's
// scenes (0 for an exercise without).
EMSCRIPTEN_KEEPALIVE int pageExerciseShownScene()
{
    return check.shownIndex();
}

// The last check's differing pixels in the scene shown: their number, then
// frame, x, y and kind (0 missing, 1 extra, 2 colour) each.
EMSCRIPTEN_KEEPALIVE const int* pageExercisePixels()
{
    static std::vector<int> found;
    found.assign(1, 0);
    for (const PixelDifference& p : lastCheck.pixels)
        if (p.scene == shownScene().label) found.insert(found.end(), {p.frame, p.x, p.y, (int)p.kind});
    found[0] = (int)(found.size() - 1) / 4;
    return found.data();
}

// The RGBA pixels, at the exercise's window size, of the goal's frame
// `frame` (`which` 0) or of the difference picture of the last check there
// (1); null for a frame the exercise does not compare.
EMSCRIPTEN_KEEPALIVE const unsigned char* pageExercisePicture(int which, int frame)
{
    static std::vector<unsigned char> rgba;
    const CapturedFrame* shown = goalFrame(frame);
    if (!shown) return nullptr;
    std::vector<PixelDifference> pixels;
    for (const PixelDifference& p : lastCheck.pixels)
        if (p.scene == shownScene().label) pixels.push_back(p);
    InExerciseShell shell;
    check.setUp(shownScene());
    toRgba(which == 0 ? framePicture(*shown) : differencePicture(*shown, pixels), rgba);
    return rgba.data();
}

}
