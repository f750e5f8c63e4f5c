// The settings of check.lua, one reader each.
#include "check_settings.h"

#include <algorithm>

#include "keys.h"
#include "quoted.h"
#include "sandbox.h"
#include "stages.h"
#include "scene_script.h"
#include "window_size.h"

const char* revealName(Reveal reveal)
{
    switch (reveal) {
    case Reveal::Picture: return "picture";
    case Reveal::Blocks: return "blocks";
    default: return "pixels";
    }
}

// Keys that change what the window shows, not which scene: the script is
// the scene, and a step has no picture to compare.
bool isExerciseKey(unsigned char key)
{
    // A key without a command gives null and is refused. 'q' and 's' are refused by name, whatever
    // the flags of their commands say.
    const KeyCommand* command = commandOf(key, true);
    return key != 'q' && command && !command->choosesScene && !command->workbenchOnly && key != 's';
}

namespace {

// Each reader takes the assigned value; false with the problem (without
// the file and line) in `problem`.
using Reader = bool (*)(const SettingValue& value, CheckSettings& settings, std::string& problem);

bool readWindow(const SettingValue& value, CheckSettings& settings, std::string& problem)
{
    // The parser fills width and height directly: "600x400" gives 600 and 400. A value that is not
    // text never reaches it.
    if (value.kind == SettingValue::Text &&
        parseWindowSize(value.text, MaxExerciseSide, settings.width, settings.height))
        return true;
    problem = "window must be a string \"WIDTHxHEIGHT\", each 1 ... " + std::to_string(MaxExerciseSide) +
              ", e.g. window = \"600x400\"";
    return false;
}

// Keys that change what the window shows, not which scene: the script is
// the scene, and a step has no picture to compare.
bool readKeyString(const SettingValue& value, std::string& keys, std::string& problem)
{
    if (value.kind != SettingValue::Text) {
        problem = "keys must be a string of the window's keys, e.g. keys = \"<<<<\", not " + value.kindName();
        return false;
    }
    // Taken as unsigned char so that a byte above 127 is not negative when it is looked up. The
    // first refused key ends the loop before `keys` is changed.
    for (unsigned char key : value.text) {
        if (isExerciseKey(key)) continue;
        problem = "key " + quoted(std::string(1, (char)key)) +
                  " in keys: the keys may change the pixel size, the grid and the texture mode, "
                  "but not show a scene, step or quit";
        return false;
    }
    keys = value.text;
    return true;
}

bool readKeys(const SettingValue& value, CheckSettings& settings, std::string& problem)
{
    return readKeyString(value, settings.keys, problem);
}

// `staged` is kept beside the number because 0 is a stage too, so the number alone could not say
// that none was set.
bool readStage(const SettingValue& value, CheckSettings& settings, std::string& problem)
{
    Stage stage;
    if (value.kind == SettingValue::Text && stageNamed(value.text.c_str(), stage)) {
        settings.staged = true;
        settings.stage = (int)stage;
        return true;
    }
    problem = "stage must name one of the stages: ";
    // The names are read from the stages themselves, so the message needs no change when one is
    // added.
    for (int i = 0; i < StageCount; i++) problem += std::string(i ? ", " : "") + "\"" + shapeOf((Stage)i).name + "\"";
    return false;
}

// A script of the folder by its plain file name, or a scene's letter.
bool readSceneName(const std::string& name, SceneSetting& scene)
{
    // A single character can only be a built-in scene's letter, as a script's name must be longer
    // than ".lua".
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'h') {
        scene.letter = name[0];
        return true;
    }
    // Only a plain file name passes: "fan.lua" does, "../fan.lua" fails on its leading dot and
    // "sub/fan.lua" on the slash.
    bool plain = name.size() > 4 && name.compare(name.size() - 4, 4, ".lua") == 0 && name[0] != '.' &&
                 name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.") ==
                     std::string::npos;
    // Set even when the name is refused; readScenes does not keep the scene then.
    scene.file = name;
    return plain;
}

// scenes = {"fan.lua", "c", {"g", keys = "t"}}
bool readScene(const SettingValue& item, SceneSetting& scene, std::string& problem)
{
    // Points at the item itself or, for a table, at its one positional entry, so both forms end in
    // the same test of the name. A false with `problem` left empty makes readScenes give its
    // general message.
    const SettingValue* name = &item;
    if (item.kind == SettingValue::Table) {
        if (item.items.size() != 1 || item.otherKeys) return false;
        name = &item.items[0];
        for (const auto& field : item.fields) {
            if (field.first == "keys" && readKeyString(field.second, scene.keys, problem)) continue;
            // Reached also when readKeyString has refused the keys; the test keeps its message
            // from being overwritten.
            if (field.first != "keys") problem = "a test scene takes keys alone, not " + quoted(field.first);
            return false;
        }
    }
    return name->kind == SettingValue::Text && readSceneName(name->text, scene);
}

bool readScenes(const SettingValue& value, CheckSettings& settings, std::string& problem)
{
    // The value must be a pure list with at least one entry; named fields belong inside a scene's
    // own table.
    if (value.kind == SettingValue::Table && !value.items.empty() && value.fields.empty() && !value.otherKeys) {
        for (const SettingValue& item : value.items) {
            SceneSetting scene;
            std::string keysProblem;
            if (!readScene(item, scene, keysProblem)) {
                problem = keysProblem.empty() ? "" : "scenes: " + keysProblem;
                break;
            }
            settings.scenes.push_back(scene);
        }
        // Starting from an empty list, the counts agree only if no item was refused.
        if (settings.scenes.size() == value.items.size()) return true;
        // A problem with a scene's keys keeps its own message; other refusals fall through to the
        // general one.
        if (!problem.empty()) return false;
    }
    problem = "scenes must list test scenes: scripts of the exercise's folder by file name, built-in scenes "
              "by letter a ... h, each alone or with keys, e.g. scenes = {\"fan.lua\", \"c\", {\"g\", keys = \"t\"}}";
    return false;
}

bool readFrames(const SettingValue& value, CheckSettings& settings, std::string& problem)
{
    // Set before the tests so that each early false is already explained; the caller reads it only
    // on false.
    problem = "frames must be \"all\" or a list of frame numbers 1 ... " + std::to_string(AnimationFrames) +
              ", e.g. frames = {1, 40}";
    if (value.kind == SettingValue::Text) {
        settings.allFrames = value.text == "all";
        return settings.allFrames;
    }
    if (value.kind != SettingValue::Table || value.items.empty() || !value.fields.empty() || value.otherKeys)
        return false;
    for (const SettingValue& item : value.items) {
        // Tested before the cast to int, so that 1.5 or a number out of range is refused and not
        // cut to something else.
        if (item.kind != SettingValue::Number || !item.whole || item.number < 1 || item.number > AnimationFrames)
            return false;
        settings.frames.push_back((int)item.number);
    }
    // {40, 1, 40} becomes {1, 40}: a frame is compared once, and comparedFrames can take the last
    // entry as the largest.
    std::sort(settings.frames.begin(), settings.frames.end());
    settings.frames.erase(std::unique(settings.frames.begin(), settings.frames.end()), settings.frames.end());
    return true;
}

bool readReveal(const SettingValue& value, CheckSettings& settings, std::string& problem)
{
    // Compared with the names revealName gives, so the spelling is kept in one place; the message
    // below still lists them by hand.
    for (Reveal reveal : {Reveal::Picture, Reveal::Pixels, Reveal::Blocks})
        if (value.kind == SettingValue::Text && value.text == revealName(reveal)) {
            settings.reveal = reveal;
            return true;
        }
    problem = "reveal must be \"picture\", \"pixels\" or \"blocks\"";
    return false;
}

struct SettingReader {
    const char* name;
    Reader read;
};

// readCheckSettings finds a setting's reader here and settingNames lists the names in this order,
// so a new row is known to both.
const SettingReader Readers[] = {
    {"window", readWindow},
    {"keys", readKeys},
    {"frames", readFrames},
    {"reveal", readReveal},
    {"stage", readStage},
    {"scenes", readScenes},
};

std::string settingNames()
{
    std::string names;
    for (const SettingReader& reader : Readers) names += (names.empty() ? "" : ", ") + std::string(reader.name);
    return names;
}

}  // namespace

// A stage exercise names both its stage and its scenes, another neither.
static bool stageAndScenes(const std::string& name, const CheckSettings& settings, int stageLine, std::string& error)
{
    // The two sides are equal when both settings are given or neither is. If one stands alone, the
    // error points at its line, as the other has none.
    if (settings.staged == !settings.scenes.empty()) return true;
    if (settings.staged)
        error = name + ":" + std::to_string(stageLine) + ": stage needs the test scenes its answers are drawn over, "
                "e.g. scenes = {\"fan.lua\", \"c\"}";
    else
        error = name + ":" + std::to_string(settings.scenesLine) +
                ": scenes are for a stage exercise: name its stage too, e.g. stage = \"inside\"";
    return false;
}

std::string SceneSetting::label() const
{
    return letter ? std::string("scene ") + letter : file;
}

// Runs the text in the sandbox, which yields the assignments with their lines, and gives each to
// its reader. The first problem ends the reading with `settings` filled only up to there, so they
// are of use only after true.
bool readCheckSettings(const std::string& name, const std::string& text, CheckSettings& settings,
                       std::string& error)
{
    int stageLine = 0;
    Sandbox sandbox(name, ScriptBudget::FrameMilliseconds, ScriptBudget::DisplayMilliseconds, Sandbox::Settings);
    std::vector<Setting> assigned;
    if (!sandbox.readSettings(text, assigned)) {
        error = oneLine(sandbox.error());
        return false;
    }
    for (const Setting& setting : assigned) {
        const SettingReader* reader = nullptr;
        for (const SettingReader& r : Readers)
            if (setting.name == r.name) reader = &r;
        std::string problem;
        if (!reader)
            problem = "unknown setting " + quoted(setting.name) + "; the settings are " + settingNames();
        else if (reader->read(setting.value, settings, problem)) {
            // These lines are kept for tests that can run only later: stageAndScenes needs all
            // settings read, and comparedFrames needs the goal drawn.
            if (setting.name == "frames") settings.framesLine = setting.line;
            if (setting.name == "scenes") settings.scenesLine = setting.line;
            if (setting.name == "stage") stageLine = setting.line;
            continue;
        }
        error = oneLine(name + ":" + std::to_string(setting.line) + ": " + problem);
        return false;
    }
    return stageAndScenes(name, settings, stageLine, error);
}

// Takes every frame for "all", the goal's last one when none were listed, and the list otherwise.
// `goalFrames` must be at least 1, so that back() finds a frame.
bool comparedFrames(const CheckSettings& settings, int goalFrames, const std::string& name,
                    std::vector<int>& frames, std::string& error)
{
    frames.clear();
    if (settings.allFrames)
        for (int frame = 1; frame <= goalFrames; frame++) frames.push_back(frame);
    else if (settings.frames.empty())
        frames.push_back(goalFrames);
    else
        frames = settings.frames;
    // The frames ascend, so testing the last covers them all: {1, 40} against a goal of 30 frames
    // fails, naming 40.
    if (frames.back() <= goalFrames) return true;
    error = name + ":" + std::to_string(settings.framesLine) + ": frames asks for frame " +
            std::to_string(frames.back()) + ", but the goal draws " + std::to_string(goalFrames) +
            (goalFrames == 1 ? " frame" : " frames");
    return false;
}
