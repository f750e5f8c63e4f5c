// One display of a scene script: a fresh interpreter, the chunk, then the
// frames of draw(frame) if it defines one. The texture binding and the
// texture mode a script chose end with its display, as the built-in
// animations unbind their texture.
#include "scene_script.h"

#include "call_source.h"
#include "friendly_errors.h"
#include "libImage.h"
#include "messages.h"
#include "mygl.h"
#include "sandbox.h"
#include "scenario.h"
#include "shell.h"

void SceneScript::setText(const std::string& name, const std::string& scriptText)
{
    scriptName = name;
    text = scriptText;
    unreadable.clear();
}

void SceneScript::setUnreadable(const std::string& name, const std::string& problem)
{
    scriptName = name;
    text.clear();
    unreadable = problem;
}

// Every display starts from the pipeline's state at start-up: no colour,
// texture coordinate, texture or vertices left by what was shown before, so
// a script draws the same picture wherever and after whatever it runs. The
// display options the keys set (texture mode, pixel size, grid) stay.
static void startUpState()
{
    myColor(0.0f, 0.0f, 0.0f);
    myTexCoord(0.0f, 0.0f);
    CurrTex = nullptr;
    Vlist = VLIST();
}

// The chunk starts on identity matrices, as every animation frame does.
static std::string run(const std::string& name, const std::string& text, int& frames)
{
    Sandbox sandbox(name, ScriptBudget::DisplayMilliseconds);
    myLoadIdentity();
    bool ran = sandbox.runChunk(text);
    if (ran) sandbox.blockChecks().frameEnds();
    if (!ran || !sandbox.animated()) return withSuggestion(sandbox.error());
    frames = sandbox.frames();
    for (int frame = 1; frame <= frames; frame++) {
        beginAnimationFrame(frame, frames);
        if (!sandbox.drawFrame(frame)) break;
        sandbox.blockChecks().frameEnds();
        FrameSwap();
    }
    return withSuggestion(sandbox.error());
}

void SceneScript::draw()
{
    framesDrawn = 1;
    bool perspective = PCTexMap;
    startUpState();
    error = unreadable.empty() ? run(scriptName, text, framesDrawn) : unreadable;
    CurrTex = nullptr;
    PCTexMap = perspective;
    CallSource = SourceLine();
    if (!error.empty() && printErrors) message("%s\n", error.c_str());
}
