// An exercise's check.lua: plain assignments, run in the scene scripts'
// sandbox, each setting checked with an error at its own line. A new
// setting is one more row of the reader table in check_settings.cpp.
#ifndef CHECK_SETTINGS_H
#define CHECK_SETTINGS_H

#include <string>
#include <vector>

// What the student may see of the goal: its picture; also its verdict at
// a clicked pixel; also its block list.
enum class Reveal { Picture, Pixels, Blocks };
const char* revealName(Reveal reveal);

// The largest window an exercise may ask for: every compared frame is
// kept whole, goal and answer.
const int MaxExerciseSide = 2000;

// A test scene of a stage exercise, as check.lua names it: a script of the
// exercise's folder by file name, or a built-in scene by letter, with the
// keys pressed before it is drawn.
struct SceneSetting {
    std::string file;   // "fan.lua", or empty for a built-in scene
    char letter = 0;    // 'a' ... 'h'
    std::string keys;

    // How messages name it: "fan.lua", "scene g".
    std::string label() const;
};

struct CheckSettings {
    int width = 600, height = 400;
    std::string keys;                 // pressed before the script is shown
    bool allFrames = false;           // frames = "all"
    std::vector<int> frames;          // else these, from 1; none: the last
    int framesLine = 0;               // where frames was set, for its check against the goal
    Reveal reveal = Reveal::Pixels;
    // A stage exercise: the answer defines this stage alone, drawn over
    // every test scene.
    bool staged = false;
    int stage = 0;                    // a Stage
    std::vector<SceneSetting> scenes;
    int scenesLine = 0;
};

// Whether `keys` may hold `key`: one that changes the pixel size, the grid
// or the texture mode, not one that shows a scene, steps or quits.
bool isExerciseKey(unsigned char key);

// Reads check.lua's text, called `name` in messages, into `settings`;
// false with "NAME:LINE: problem" in `error`.
bool readCheckSettings(const std::string& name, const std::string& text, CheckSettings& settings,
                       std::string& error);

// The frames compared, once the goal has drawn `goalFrames`; false with
// the line of frames in `error` for a frame it does not draw.
bool comparedFrames(const CheckSettings& settings, int goalFrames, const std::string& name,
                    std::vector<int>& frames, std::string& error);

#endif
