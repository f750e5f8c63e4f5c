/*
 * Keeps one loaded script for the whole program, registers it as the start-up scene, and later
 * turns its outcome into an exit status.
 */
#include "scene_option.h"

#include <memory>

#include "scenario.h"
#include "script_file.h"
#include "shell.h"
#include "user_scene.h"

static std::unique_ptr<ScriptFile> script;

bool useSceneScript(const std::string& path, bool printErrors, std::string& error)
{
    auto file = std::make_unique<ScriptFile>(path, path);
    file->printErrors = printErrors;
    file->reload();
    // Returning here leaves any script from an earlier call in place.
    if (!file->readProblem().empty()) {
        error = file->readProblem();
        return false;
    }
    script = std::move(file);
    startWithUserScene(script.get());
    return true;
}

ScriptFile* sceneScript()
{
    return script.get();
}

bool sceneScriptFailed()
{
    return script && !script->lastError().empty();
}

int checkSceneScript(int frame, std::string& error)
{
    // Tested first, so a failure outranks a bad frame number.
    if (sceneScriptFailed()) {
        error = script->lastError();
        return 1;
    }
    // With 3 frames, frame 3 passes and 4 returns 2; frame 0 or another current scenario skips the
    // check.
    if (!frame || CurrScenario != 's' || frame <= script->frames()) return 0;
    error = "bad --frame " + std::to_string(frame) + ": " + script->name() + " draws " +
            std::to_string(script->frames()) + (script->frames() == 1 ? " frame" : " frames");
    return 2;
}
