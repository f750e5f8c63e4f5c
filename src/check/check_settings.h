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

struct CheckSettings {
    int width = 600, height = 400;
    std::string keys;                 // pressed before the script is shown
    bool allFrames = false;           // frames = "all"
    std::vector<int> frames;          // else these, from 1; none: the last
    int framesLine = 0;               // where frames was set, for its check against the goal
    Reveal reveal = Reveal::Pixels;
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
