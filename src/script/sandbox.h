// One run of a scene script: a fresh Lua interpreter holding only what a
// scene needs, its memory capped, its instructions and pipeline work counted
// per frame and per display, its time bounded as a last resort, and every
// failure turned into one line "NAME:LINE: message".
#ifndef SANDBOX_H
#define SANDBOX_H

#include <string>
#include <vector>

#include "setting_value.h"

#include "script_warnings.h"

struct lua_State;

class Sandbox {
public:
    // A scene script's interpreter, with the pipeline calls; a settings
    // file's has none of them. Its frames may each take `frameMilliseconds`
    // of time, and all of it `displayMilliseconds`: the last resort behind
    // the counted budgets.
    enum Purpose { Scene, Settings };
    Sandbox(const std::string& name, int frameMilliseconds, int displayMilliseconds, Purpose purpose = Scene);
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // Compiles and runs the chunk; false once it has failed (see error()).
    bool runChunk(const std::string& text);
    // Another chunk in the same interpreter, called `chunkName` in Lua's
    // own messages: a test scene run after an answer that defines a stage.
    bool runNamedChunk(const std::string& text, const std::string& chunkName);
    // `function(L)` called with `argument`, protected and counted as a
    // chunk is; false once it has failed.
    bool runCall(int (*function)(lua_State*), long long argument);
    // From now on the script may assign only stage `stage` (stages.h).
    void allowOnlyStage(int stage);
    // Whether the chunk defined draw, and the frames it asked for.
    bool animated();
    int frames();
    // Calls draw(frame) with a fresh frame budget; false once it has failed.
    bool drawFrame(int frame);

    // The failure line, its control bytes (a line break or an escape in a
    // message or in the file's name) shown as \xNN so that it stays one
    // line and cannot drive the terminal.
    std::string error() const;

    // A settings file: runs the chunk, then hands over every global it
    // assigned, by name, with the line of the assignment. False once the
    // chunk has failed (see error()).
    bool readSettings(const std::string& text, std::vector<Setting>& settings);

    // What the pipeline calls report to the budget; each raises the Lua
    // error that ends the run once a budget of the frame or the display is
    // spent.
    static void countVertices(lua_State* L, long long n);
    static void countTestedPixels(lua_State* L, long long n);
    static void countDrawnPixels(lua_State* L, long long n);
    // Work a library call does inside one instruction (bytes it makes,
    // elements it walks), counted as that many instructions; raises like
    // the counts above. Only for C functions called from the script.
    static void chargeWork(lua_State* L, long long instructions);
    // Whether the run must end: a budget or the memory is spent. A library
    // call that catches errors (pcall, load) passes such an error on at once
    // with endRun, so no script code ever handles it.
    static bool mustEnd(lua_State* L, int status);
    [[noreturn]] static void endRun(lua_State* L);
    // The script line of the innermost call from the script on the stack,
    // 0 if none (so a pipeline call can say where it came from); a pipeline
    // call, level 0 itself, looks from level 1, its caller.
    static int scriptLine(lua_State* L, int fromLevel = 0);
    // The script's name, kept for the life of the program.
    static const char* scriptFile(lua_State* L);
    // Whether a chunk name is the script's own, which no loaded chunk may
    // take (its errors would pass for the script's lines).
    static bool isScriptChunk(const char* chunkName);
    // Replaces the message on the top of the stack by the message placed
    // on script line `line`, as Lua places an error, unless Lua has placed
    // it already; so the run's failure line names that line.
    static void placeMessage(lua_State* L, int line);
    // A protected call of the pipeline's own ran out of memory: the run
    // ends as out of memory, whatever error ends it.
    static void memoryRefused(lua_State* L);
    // The block mistakes of this run, as the pipeline calls report them.
    static ScriptWarnings& warnings(lua_State* L);
    ScriptWarnings& warnings();

    struct State;

private:
    bool call(int arguments);
    void newFrame();
    void fail(int status, bool placed);

    State* state;
    std::string failure;
};

// The libraries a scene script sees, with their guards.
void openSandboxLibrary(lua_State* L);
// pairs and next, in a fixed order (fixed_order.cpp).
void openFixedOrder(lua_State* L);
// The calls of the pipeline, as Lua functions of the globals table.
void openPipelineCalls(lua_State* L);
// Their names and functions, ending with a null name.
struct luaL_Reg;
const luaL_Reg* pipelineCalls();

#endif
