// Checking answers to an exercise: its goal drawn once, then each answer
// compared with it. A stage exercise's goal and answers define one stage
// and are drawn over each of its test scenes, each scene in the shell as
// the exercise and the scene's own keys set it up; an answer's result
// names the scene of every frame and pixel.
#ifndef EXERCISE_CHECK_H
#define EXERCISE_CHECK_H

#include <memory>
#include <string>
#include <vector>

#include "answer_check.h"
#include "exercise.h"

class ExerciseCheck {
public:
    // How the shell is set up for a scene, as prepareShell does it in
    // memory; null in a window, whose shell is its own, its keys as the
    // user pressed them.
    using ShellSetUp = void (*)(const CheckSettings& settings);
    explicit ExerciseCheck(ShellSetUp setUpShell) : setUpShell(setUpShell) {}

    // Sets the shell up and draws the goal (over every test scene); false
    // with the line of the bad exercise in `error`. `listed` and
    // `explained` as CheckedGoal says.
    bool drawGoal(const Exercise& exercise, bool listed, bool explained, std::string& error);

    // Checks `answer`, called `file` in the result. A stage exercise's
    // answer is left drawn over the scene a picture of the result shows.
    CheckResult check(SceneScript& answer, const std::string& file);

    // What a picture of `result` shows: the goal's frame (`frame`, else the
    // first compared frame that differs, else the last) and the differing
    // pixels in it, with the shell set up for its scene. Null if no scene
    // compares `frame`.
    struct Shown {
        const CapturedFrame* goal = nullptr;
        std::vector<PixelDifference> pixels;
    };
    Shown shown(const CheckResult& result, int frame = 0);

    // The goal of each test scene (one, unnamed, for another exercise).
    struct Scene {
        std::string label;   // "" for an exercise without test scenes
        std::string keys;    // pressed after the exercise's
        SceneScript script;
        CheckedGoal goal;
    };
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return goals; }
    bool staged() const { return stage >= 0; }
    const CheckSettings& settings() const { return checked; }

    // The shell as scene `scene` is drawn in.
    void setUp(const Scene& scene);

    // The page's: an exercise whose goal comes packed, its frames given,
    // not drawn. `settings` without scenes; the stage, if any, follows,
    // then each scene.
    void openPacked(const CheckSettings& settings, CheckedGoal goal);
    void askForStage(int stage);
    Scene& addPackedScene(const std::string& label, const std::string& keys, const TestScene& scene, CheckedGoal goal);
    // The scene a picture of the last result shows (set by shown()).
    int shownIndex() const { return shownScene; }

private:
    std::vector<std::unique_ptr<Scene>> goals;
    ShellSetUp setUpShell;
    struct ShellStart {
        int pixelSize, grid;
        bool perspective;
    } start = {};
    int stage = -1;
    CheckSettings checked;
    int shownScene = 0;
};

#endif
