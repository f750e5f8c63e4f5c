// The eight scenes drawn by their scripts in scenes/, as one frame of the
// shell, to set beside scene/X (bench_scenes.cpp): the difference is what
// running a script costs, a fresh interpreter each display included. Also a
// still script of 2,000 triangles, and one of 20,000 beside the same
// triangles drawn from C++ and beside Lua's own floor: the same script
// calling functions that do nothing.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "bench_setup.h"
#include "mygl.h"
#include "scene_script.h"
#include "shell.h"
#include "sink_screen.h"
#include "user_scene.h"

using benchmark::Counter;

// Each benchmark hands a script's text to a SceneScript, installs it as the user scene and times
// displayCallback under scenario 's'. Registration runs during static initialisation, so the scene
// files are read before main starts and never inside a timed loop. Scenario and user scene are
// shared globals, so both are put back after the loop.
static const char* const ManyTriangles =
    "myLoadIdentity()\n"
    "for i = 0, 1999 do\n"
    "  local x, y = (i % 50) / 25 - 1, (i // 50) / 20 - 1\n"
    "  myBegin(TRIANGLES)\n"
    "  myColor(1, 0, 0) myVertex(x, y, 0)\n"
    "  myColor(0, 1, 0) myVertex(x + 0.04, y, 0)\n"
    "  myColor(0, 0, 1) myVertex(x, y + 0.05, 0)\n"
    "  myEnd()\n"
    "end\n";

// 20,000 small triangles in 100 rows of 200, each its own block; the same
// numbers in Lua and in C++ (Lua divides in double, as `cell` does).
const int ManyMoreTriangles = 20000;

static const char* const ManyMoreTrianglesScript =
    "myLoadIdentity()\n"
    "for i = 0, 19999 do\n"
    "  local x, y = (i % 200) / 100 - 1, (i // 200) / 50 - 1\n"
    "  myBegin(TRIANGLES)\n"
    "  myColor(1, 0, 0) myVertex(x, y, 0)\n"
    "  myColor(0, 1, 0) myVertex(x + 0.008, y, 0)\n"
    "  myColor(0, 0, 1) myVertex(x, y + 0.016, 0)\n"
    "  myEnd()\n"
    "end\n";

class ManyMoreTrianglesInCpp : public UserScene {
public:
    const std::string& name() const override { return sceneName; }
    void reload() override {}
    int frames() const override { return 1; }
    void draw() override
    {
        myLoadIdentity();
        for (int i = 0; i < ManyMoreTriangles; i++) {
            double x = (i % 200) / 100.0 - 1, y = (i / 200) / 50.0 - 1;
            myBegin(TRIANGLES);
            myColor(1, 0, 0);
            myVertex((float)x, (float)y, 0);
            myColor(0, 1, 0);
            myVertex((float)(x + 0.008), (float)y, 0);
            myColor(0, 0, 1);
            myVertex((float)x, (float)(y + 0.016), 0);
            myEnd();
        }
    }

private:
    std::string sceneName = "triangles.cpp";
};

static void BM_sceneInCpp(benchmark::State& state, int pixelSize)
{
    ManyMoreTrianglesInCpp scene;
    setUserScene(&scene);
    useWindowAtPixelSize(pixelSize);
    setScene('s');
    const long long before = sink::pixels;
    for (auto _ : state) displayCallback();
    state.counters["points"] = Counter((double)(sink::pixels - before), Counter::kAvgIterations);
    setScene('i');
    setUserScene(nullptr);
}

static int doNothing(lua_State*)
{
    return 0;
}

static void countNothing(lua_State*, lua_Debug*) {}

// The 20,000-triangle script in a bare interpreter whose pipeline calls
// return at once: what the interpreter costs on its own, with a count hook
// as the sandbox's budgets set one (it makes Lua check every instruction)
// or without.
static void BM_scriptFloor(benchmark::State& state, bool countHook)
{
    lua_State* L = luaL_newstate();
    for (const char* name : {"myLoadIdentity", "myBegin", "myColor", "myVertex", "myEnd"}) {
        lua_pushcfunction(L, doNothing);
        lua_setglobal(L, name);
    }
    lua_pushinteger(L, TRIANGLES);
    lua_setglobal(L, "TRIANGLES");
    if (countHook) lua_sethook(L, countNothing, LUA_MASKCOUNT, 1000);
    if (luaL_loadstring(L, ManyMoreTrianglesScript) != LUA_OK) state.SkipWithError(lua_tostring(L, -1));
    for (auto _ : state) {
        lua_pushvalue(L, -1);
        if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    lua_close(L);
}

static std::string sceneText(char letter)
{
    std::ifstream file(std::string(SCENES_DIR) + "/" + letter + ".lua");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

static void BM_script(benchmark::State& state, std::string text, int pixelSize)
{
    SceneScript script;
    script.setText("bench.lua", text);
    setUserScene(&script);
    useWindowAtPixelSize(pixelSize);
    setScene('s');
    const long long before = sink::pixels;
    for (auto _ : state) displayCallback();
    if (!script.lastError().empty()) state.SkipWithError(script.lastError().c_str());
    state.counters["points"] = Counter((double)(sink::pixels - before), Counter::kAvgIterations);
    setScene('i');
    setUserScene(nullptr);
}

static bool registerScripts()
{
    for (int pixelSize : {20, 1})
        for (char letter = 'a'; letter <= 'h'; letter++) {
            std::string name = std::string("script/") + (char)(letter - 'a' + 'A') +
                               "/pixel_size:" + std::to_string(pixelSize);
            benchmark::RegisterBenchmark(name.c_str(), BM_script, sceneText(letter), pixelSize)
                ->Unit(benchmark::kMicrosecond);
        }
    for (int pixelSize : {20, 1})
        benchmark::RegisterBenchmark(("script/2000_triangles/pixel_size:" + std::to_string(pixelSize)).c_str(),
                                     BM_script, std::string(ManyTriangles), pixelSize)
            ->Unit(benchmark::kMicrosecond);
    for (int pixelSize : {20, 1}) {
        std::string size = "/pixel_size:" + std::to_string(pixelSize);
        benchmark::RegisterBenchmark(("script/20000_triangles" + size).c_str(), BM_script,
                                     std::string(ManyMoreTrianglesScript), pixelSize)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("cpp/20000_triangles" + size).c_str(), BM_sceneInCpp, pixelSize)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("lua_floor/20000_triangles/count_hook", BM_scriptFloor, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("lua_floor/20000_triangles/no_hook", BM_scriptFloor, false)
        ->Unit(benchmark::kMicrosecond);
    return true;
}
static const bool ScriptsRegistered = registerScripts();
