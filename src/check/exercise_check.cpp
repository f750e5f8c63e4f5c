/*
 * Checks an answer against an exercise's goal, once or, for a stage exercise, over the test scenes
 * in turn, and joins their results. The goals must be in place first, drawn by drawGoal or handed
 * over ready through openPacked or addPackedScene; check and shown work on that list. setUp brings
 * the shell to a scene's state before a goal or answer is drawn and before a picture is made.
 * `shownScene` remembers which scene was last picked for a picture.
 */
#include "exercise_check.h"

#include "messages.h"
#include "mygl.h"
#include "scenario.h"
#include "shell.h"

bool ExerciseCheck::drawGoal(const Exercise& exercise, bool listed, bool explained, std::string& error)
{
    checked = exercise.settings;
    // The shell as it stands now is what setUp returns to before it presses a scene's keys.
    start = {PixelSize, Grid, PCTexMap};
    stage = checked.staged ? checked.stage : -1;
    goals.clear();
    std::string goalFile = exerciseFile(exercise, "goal.lua");
    std::vector<TestScene> scenes = exercise.scenes;
    // One default scene lets the same loop serve an exercise without a stage.
    if (!staged()) scenes.push_back(TestScene());
    for (size_t i = 0; i < scenes.size(); i++) {
        // On the heap because `goal.script` points into the same object, whose address must not
        // change when `goals` grows.
        auto scene = std::make_unique<Scene>();
        scene->script.setText(goalFile, exercise.goal);
        if (staged()) {
            scene->label = scenes[i].name;
            // `checked.scenes` and `exercise.scenes` must run in step, since one index reads both.
            scene->keys = checked.scenes[i].keys;
            scene->script.answerOver((Stage)stage, scenes[i]);
        }
        scene->goal.script = &scene->script;
        scene->goal.listed = listed;
        scene->goal.explained = explained;
        setUp(*scene);
        if (!::drawGoal(exerciseFile(exercise, "check.lua"), checked, scene->goal, error)) {
            if (staged()) error += " (drawn over the test scene " + scene->label + ")";
            return false;
        }
        goals.push_back(std::move(scene));
    }
    return true;
}

// Each scene starts from the shell the exercise's keys leave, then takes
// its own: a scene's pixel size or texture mode never reaches the next.
// A window's shell is its own: its keys stay as the user pressed them.
void ExerciseCheck::setUp(const Scene& scene)
{
    if (!setUpShell) return;
    QuietMessages quiet;
    // The frame the set-up asks for shows nothing: not a script drawn again.
    setScene(StartupScene);
    CheckSettings withKeys = checked;
    // The exercise's keys come first: "<<" and a scene's "t" are pressed as "<<t".
    withKeys.keys += scene.keys;
    if (PixelSize != start.pixelSize) setPixelSize(start.pixelSize);
    Grid = start.grid;
    PCTexMap = start.perspective;
    setUpShell(withKeys);
}

// Frame and pixels of one scene's result tagged with the scene.
static void addScene(CheckResult& all, CheckResult&& one, const ExerciseCheck::Scene& scene)
{
    for (FrameCounts& counts : one.frames) {
        counts.scene = scene.label;
        counts.animated = scene.goal.framesDrawn > 1;
        all.frames.push_back(counts);
    }
    for (PixelDifference& p : one.pixels) {
        p.scene = scene.label;
        all.pixels.push_back(std::move(p));
    }
    // The first verdict other than Solved stays, so a later solved scene cannot hide a difference.
    if (all.verdict == CheckVerdict::Solved) all.verdict = one.verdict;
}

CheckResult ExerciseCheck::check(SceneScript& answer, const std::string& file)
{
    if (!staged()) {
        setUp(*goals[0]);
        return checkAnswer(goals[0]->goal, answer, file);
    }
    CheckResult all;
    all.file = file;
    for (const auto& scene : goals) {
        setUp(*scene);
        answer.answerOver((Stage)stage, scene->script.testScene());
        CheckResult one = checkAnswer(scene->goal, answer, file);
        // An answer that fails in one scene is reported by that error alone; the counts of earlier
        // scenes are dropped.
        if (one.verdict == CheckVerdict::Error) return one;
        addScene(all, std::move(one), *scene);
    }
    shown(all);   // picks the scene a picture shows, the answer is left over it
    answer.answerOver((Stage)stage, goals[shownScene]->script.testScene());
    return all;
}

// With `frame` 0 it picks the first compared frame that differs, else the last frame of the last
// scene; with a number, that frame in the first scene that compares it. The goal returned points
// into `goals`, so it is valid only until they are cleared.
ExerciseCheck::Shown ExerciseCheck::shown(const CheckResult& result, int frame)
{
    Shown out;
    shownScene = -1;
    for (size_t i = 0; i < goals.size() && !out.goal; i++) {
        const CheckedGoal& goal = goals[i]->goal;
        for (const CapturedFrame& f : goal.frames) {
            bool differs = false;
            for (const FrameCounts& counts : result.frames)
                if (counts.scene == goals[i]->label && counts.frame == f.frame && counts.total()) differs = true;
            if (frame ? f.frame == frame : differs) {
                out.goal = &f;
                shownScene = (int)i;
                break;
            }
        }
    }
    if (!out.goal && !frame) {
        shownScene = (int)goals.size() - 1;
        out.goal = &goals.back()->goal.frames.back();
    }
    // The frame asked for is not among those compared: the result has no goal and no pixels.
    if (!out.goal) {
        shownScene = 0;
        return out;
    }
    const std::string& label = goals[shownScene]->label;
    for (const PixelDifference& p : result.pixels)
        if (p.scene == label && p.frame == out.goal->frame) out.pixels.push_back(p);
    // The shell is left in this scene's state, from which a picture takes its pixel size and grid.
    setUp(*goals[shownScene]);
    return out;
}

void ExerciseCheck::openPacked(const CheckSettings& packed, CheckedGoal goal)
{
    checked = packed;
    start = {PixelSize, Grid, PCTexMap};
    stage = -1;
    goals.clear();
    addPackedScene("", "", TestScene(), std::move(goal));
    shownScene = 0;
}

// Call it before addPackedScene, which lays a script over its test scene only when a stage is set;
// scenes added earlier are removed.
void ExerciseCheck::askForStage(int asked)
{
    stage = asked;
    checked.staged = true;
    checked.stage = asked;
    goals.clear();
}

ExerciseCheck::Scene& ExerciseCheck::addPackedScene(const std::string& label, const std::string& keys,
                                                    const TestScene& drawn, CheckedGoal goal)
{
    auto scene = std::make_unique<Scene>();
    scene->label = label;
    scene->keys = keys;
    if (staged()) scene->script.answerOver((Stage)stage, drawn);
    scene->goal = std::move(goal);
    scene->goal.script = nullptr;   // the page has the goal's frames, not its script
    goals.push_back(std::move(scene));
    return *goals.back();
}
