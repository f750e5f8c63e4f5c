/*
 * Loads the --scene script, makes it the start-up scene and turns its failures into exit statuses.
 * The installed script is shared through one static pointer, which stays null without --scene.
 */
#include "scene_option.h"

#include "script_file.h"
#include "shell.h"
#include "user_scene.h"

// It does not print its failures: they end the program instead.
static ScriptFile* script = nullptr;

bool installSceneScript(const Options& options, std::string& error)
{
    if (options.scene.empty()) return true;
    // Static so that the pointer kept in `script` stays valid after this function returns.
    static ScriptFile file(options.scene, options.scene);
    file.printErrors = false;
    file.reload();
    if (!file.readProblem().empty()) {
        error = file.readProblem();
        return false;
    }
    script = &file;
    startWithUserScene(script);
    return true;
}

bool sceneScriptFailed()
{
    return script && !script->lastError().empty();
}

int checkSceneScript(const Options& options, std::string& error)
{
    if (sceneScriptFailed()) {
        error = script->lastError();
        return 1;
    }
    // With a script of 12 frames, --frame 12 passes and 15 gives status 2.
    if (!options.frame || CurrScenario != 's' || options.frame <= script->frames()) return 0;
    error = "bad --frame " + std::to_string(options.frame) + ": " + script->name() + " draws " +
            std::to_string(script->frames()) + (script->frames() == 1 ? " frame" : " frames");
    return 2;
}
