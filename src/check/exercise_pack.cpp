/*
 * Joins an exercise and its drawn goals into the JSON text of a pack. packExercise assembles the
 * object from the helpers; goalFramesJson may run a goal's script once more to learn its verdicts.
 * PixelSize and Grid belong to the shell, so a scene's setUp has to come before its grid is
 * written or its script redrawn. The goals must be drawn beforehand: the first scene and its first
 * frame are taken without a test.
 */
#include "exercise_pack.h"

#include "json_text.h"
#include "messages.h"
#include "pixel_probe.h"
#include "pixel_why.h"
#include "shell.h"
#include "text_format.h"
#include "user_scene.h"

// Every pixel of every compared frame, for the probe.
static std::vector<PixelDifference> everyPixel(const std::vector<CapturedFrame>& frames)
{
    std::vector<PixelDifference> pixels;
    for (const CapturedFrame& f : frames)
        for (int y = 0; y < f.rows; y++)
            for (int x = 0; x < f.columns; x++) {
                // Just the frame and the place are filled in: this is a list of places to watch,
                // not of differences found, so the other fields keep their defaults.
                PixelDifference p;
                p.frame = f.frame;
                p.x = x;
                p.y = y;
                pixels.push_back(p);
            }
    return pixels;
}

// Maps "x,y" to the goal's verdict there. A pixel no event reached gets no entry, which keeps the
// object small.
static std::string verdictsJson(const CapturedFrame& frame, const PixelSetProbe& probe)
{
    std::string out = "{";
    for (int y = 0; y < frame.rows; y++)
        for (int x = 0; x < frame.columns; x++) {
            const std::vector<PixelEvent>& events = probe.eventsAt(frame.frame, x, y);
            if (events.empty()) continue;
            // `out` begins as a lone brace, so a length above 1 means an entry stands before this
            // one and needs a comma.
            out += (out.size() > 1 ? ", " : "") + jsonString(format("%d,%d", x, y)) + ": " +
                   jsonString(goalVerdictText(events, (float)PixelSize));
        }
    return out + "}";
}

// Lists the frames the goal really holds, not those asked for in the settings, so each number has
// its picture in the pack.
static std::string settingsJson(const CheckSettings& s, const CheckedGoal& goal)
{
    std::vector<int> frames;
    for (const CapturedFrame& f : goal.frames) frames.push_back(f.frame);
    return "{\"window\": " + jsonString(std::to_string(s.width) + "x" + std::to_string(s.height)) +
           jsonField("keys", jsonString(s.keys)) + jsonField("frames", jsonList(frames.data(), (int)frames.size())) +
           jsonField("reveal", jsonString(revealName(s.reveal))) + "}";
}

// The goal's compared frames, each with its verdicts as reveal allows.
static std::string goalFramesJson(const CheckedGoal& goal)
{
    PixelSetProbe probe(everyPixel(goal.frames));
    // One redraw serves all frames, since the probe watches the pixels of each. With
    // Reveal::Picture the script is not run again and the "verdicts" field is left out.
    if (goal.reveal != Reveal::Picture) {
        QuietMessages quiet;
        redrawScript(*goal.script, probe);
    }
    std::string frames = "[";
    for (const CapturedFrame& f : goal.frames) {
        frames += (frames.size() > 1 ? ", " : "") + std::string("{\"frame\": ") + std::to_string(f.frame) +
                  jsonField("pixels", jsonString(packedPixels(f)));
        if (goal.reveal != Reveal::Picture) frames += jsonField("verdicts", verdictsJson(f, probe));
        frames += "}";
    }
    return frames + "]";
}

// Needs at least one captured frame, whose size stands for all of them; pixel size and grid are
// read from the shell as it is set up at the moment.
static std::string gridJson(const CheckedGoal& goal)
{
    const CapturedFrame& first = goal.frames.front();
    return "{\"columns\": " + std::to_string(first.columns) + jsonField("rows", std::to_string(first.rows)) +
           jsonField("pixelSize", std::to_string(PixelSize)) + jsonField("grid", Grid ? "true" : "false") + "}";
}

// A stage exercise's test scenes: each with what the page needs to draw
// it (its script, not secret, or its letter, and its keys) and the goal's
// pictures over it.
static std::string scenesJson(const Exercise& exercise, ExerciseCheck& check)
{
    std::string out = "[";
    // The index also picks the keys from settings.scenes, so both lists must have the same length
    // and order.
    for (size_t i = 0; i < check.scenes().size(); i++) {
        const ExerciseCheck::Scene& scene = *check.scenes()[i];
        const TestScene& drawn = scene.script.testScene();
        check.setUp(scene);
        out += std::string(i ? ", " : "") + "{\"name\": " + jsonString(scene.label) +
               jsonField("script", drawn.letter ? "null" : jsonString(drawn.text)) +
               jsonField("letter", drawn.letter ? jsonString(std::string(1, drawn.letter)) : "null") +
               jsonField("keys", jsonString(exercise.settings.scenes[i].keys)) +
               jsonField("framesDrawn", std::to_string(scene.goal.framesDrawn)) + jsonField("grid", gridJson(scene.goal)) +
               jsonField("goal", goalFramesJson(scene.goal)) + "}";
    }
    return out + "]";
}

std::string packExercise(const Exercise& exercise, ExerciseCheck& check)
{
    // scenesJson leaves the shell set up for the last scene. It therefore runs first, and the
    // setUp below brings back the first scene's shell before the fields at the top are made.
    std::string scenes = check.staged() ? scenesJson(exercise, check) : "";
    const ExerciseCheck::Scene& first = *check.scenes()[0];
    check.setUp(first);
    const CheckedGoal& goal = first.goal;
    std::string stage = check.staged() ? jsonField("stage", jsonString(shapeOf((Stage)exercise.settings.stage).name)) +
                                             jsonField("scenes", scenes)
                                       : "";
    return "{\"exercise\": " + jsonString(exercise.name) + jsonField("title", jsonString(exercise.title)) +
           jsonField("task", jsonString(exercise.task)) + jsonField("start", jsonString(exercise.start)) +
           jsonField("settings", settingsJson(exercise.settings, goal)) + jsonField("grid", gridJson(goal)) +
           jsonField("framesDrawn", std::to_string(goal.framesDrawn)) + jsonField("goal", goalFramesJson(goal)) + stage +
           "}\n";
}
