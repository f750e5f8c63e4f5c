// The stages as Lua sees them: each called with plain numbers (a truth for
// the texture's clamping), each checked for what it returns.
#include "stage_calls.h"

#include <lua.hpp>

#include <cmath>
#include <cstring>
#include <string>

#include "libImage.h"
#include "mygl.h"
#include "sandbox.h"
#include "scenario.h"
#include "stages.h"

namespace {

// Where the registry keeps the functions assigned in `stage`, and the table
// `stage` starts as, which stores them there.
const char* const StageStore = "pixelpipe.stage";
const char* const StageTable = "pixelpipe.stageTable";

// Per input: 'n' a number, 'i' a whole number, 'b' a truth.
const char* const InputKinds[StageCount] = {"nnii", "nn", "iinnnnnn", "nnn", "nn", "nnnnnnnnnnnn", "nnnnnnnnnnnn",
                                            "nniib"};

bool running = false;
// While an answer to a stage exercise defines its stage: it may not draw.
bool definingAnswer = false;

// Where the registry keeps the name of the one stage a display may assign,
// if an exercise names one.
const char* const OnlyStage = "pixelpipe.onlyStage";

const std::string& stageList()
{
    static const std::string list = [] {
        std::string text;
        for (int i = 0; i < StageCount; i++) text += std::string(i ? ", " : "") + shapeOf((Stage)i).name;
        return text;
    }();
    return list;
}

const char* ordinal(int i)
{
    static const char* const names[] = {"1st", "2nd", "3rd"};
    return names[i];
}

void pushInputs(lua_State* L, Stage stage, const double* in)
{
    const char* kinds = InputKinds[(int)stage];
    for (int i = 0; kinds[i]; i++) {
        if (kinds[i] == 'b')
            lua_pushboolean(L, in[i] != 0);
        else if (kinds[i] == 'i')
            lua_pushinteger(L, (lua_Integer)in[i]);
        else
            lua_pushnumber(L, in[i]);
    }
}

void pushResults(lua_State* L, Stage stage, const double* out)
{
    const StageShape& shape = shapeOf(stage);
    for (int k = 0; k < shape.outputs; k++) {
        if (shape.result == StageResult::Truth)
            lua_pushboolean(L, out[k] != 0);
        else if (shape.result == StageResult::Wholes)
            lua_pushinteger(L, (lua_Integer)out[k]);
        else
            lua_pushnumber(L, out[k]);
    }
}

// What a stage must return, in words: "one truth value (true or false)",
// "3 numbers", "2 whole numbers".
const char* wanted(lua_State* L, const StageShape& shape)
{
    if (shape.result == StageResult::Truth) return "true or false";
    return lua_pushfstring(L, "%d %s", shape.outputs, shape.result == StageResult::Wholes ? "whole numbers" : "numbers");
}

// Result k at stack index `index` in out[k]; else the problem pushed.
bool takeResult(lua_State* L, Stage stage, int index, int k, double* out)
{
    const StageShape& shape = shapeOf(stage);
    if (shape.result == StageResult::Truth) {
        if (lua_type(L, index) == LUA_TBOOLEAN) {
            out[k] = lua_toboolean(L, index);
            return true;
        }
        lua_pushfstring(L, "stage.%s must return true or false, not %s%s", shape.name,
                        lua_isnil(L, index) ? "" : "a ", luaL_typename(L, index));
        return false;
    }
    const char* what = wanted(L, shape);
    if (lua_type(L, index) != LUA_TNUMBER) {
        lua_pushfstring(L, "stage.%s must return %s: its %s is a %s", shape.name, what, ordinal(k),
                        luaL_typename(L, index));
        return false;
    }
    double value = lua_tonumber(L, index);
    if (std::isnan(value)) {
        lua_pushfstring(L, "stage.%s must return %s: its %s is not a number (NaN)", shape.name, what, ordinal(k));
        return false;
    }
    if (shape.result == StageResult::Wholes && (!std::isfinite(value) || value != std::floor(value))) {
        lua_pushfstring(L, "stage.%s must return %s: its %s is %s", shape.name, what, ordinal(k),
                        luaL_tolstring(L, index, nullptr));
        return false;
    }
    out[k] = value;
    return true;
}

// A texel read must lie in the texture.
bool inTexture(lua_State* L, const double* in, const double* out)
{
    int width = (int)in[2], height = (int)in[3];
    if (out[0] >= 0 && out[0] < width && out[1] >= 0 && out[1] < height) return true;
    lua_pushfstring(L, "stage.texel returned column %d, row %d: the texture has columns 0 ... %d and rows 0 ... %d",
                    (int)std::fmax(-1e9, std::fmin(out[0], 1e9)), (int)std::fmax(-1e9, std::fmin(out[1], 1e9)),
                    width - 1, height - 1);
    return false;
}

// The message handler of a stage's call: a message Lua did not place is
// placed on the line the stage stood on.
int placeStageError(lua_State* L)
{
    Sandbox::placeMessage(L, Sandbox::scriptLine(L));
    return 1;
}

// The script's stages of one block: the functions (or nils) at stack
// indexes first ... first + StageCount - 1, and a slot for the failure.
class ScriptStages : public StageOverrides {
public:
    ScriptStages(lua_State* L, int first) : L(L), first(first) {}

    bool replaces(Stage stage) const override { return lua_type(L, first + (int)stage) == LUA_TFUNCTION; }

    void decide(Stage stage, const double* in, double* out) override
    {
        if (failed) return ownStage(stage, in, out);
        int top = lua_gettop(L);
        lua_pushcfunction(L, placeStageError);
        lua_pushvalue(L, first + (int)stage);
        pushInputs(L, stage, in);
        running = true;
        int status = lua_pcall(L, shapeOf(stage).inputs, LUA_MULTRET, top + 1);
        running = false;
        if (status == LUA_ERRMEM) Sandbox::memoryRefused(L);
        if (status != LUA_OK || !takeResults(stage, top + 2, in, out)) {
            fail();
            ownStage(stage, in, out);
        }
        lua_settop(L, top);
    }

    bool failed = false;

private:
    bool takeResults(Stage stage, int from, const double* in, double* out)
    {
        const StageShape& shape = shapeOf(stage);
        int count = lua_gettop(L) - from + 1;
        if (count != shape.outputs) {
            lua_pushfstring(L, "stage.%s must return %s, not %d value%s", shape.name, wanted(L, shape), count,
                            count == 1 ? "" : "s");
        } else {
            bool taken = true;
            for (int k = 0; k < count && taken; k++) taken = takeResult(L, stage, from + k, k, out);
            if (taken && (stage != Stage::Texel || inTexture(L, in, out))) return true;
        }
        lua_Debug ar;
        lua_pushvalue(L, first + (int)stage);
        lua_getinfo(L, ">S", &ar);
        Sandbox::placeMessage(L, ar.linedefined);
        return false;
    }

    void fail()
    {
        failed = true;
        lua_replace(L, first + StageCount);
    }

    lua_State* L;
    int first;
};

// The functions of `stage`, from the store if the script kept the table it
// starts with, else read from its own table. Only reads tables.
void pushStageFunctions(lua_State* L)
{
    lua_getglobal(L, "stage");
    lua_getfield(L, LUA_REGISTRYINDEX, StageTable);
    bool kept = lua_rawequal(L, -1, -2);
    lua_pop(L, 1);
    if (kept) {
        lua_pop(L, 1);
        lua_getfield(L, LUA_REGISTRYINDEX, StageStore);
    }
    int table = lua_gettop(L);
    bool none = lua_isnil(L, table);
    if (!none && !lua_istable(L, table))
        luaL_error(L, "stage must be a table of functions (%s), not a %s", stageList().c_str(),
                   luaL_typename(L, table));
    for (int i = 0; i < StageCount; i++) {
        const char* name = shapeOf((Stage)i).name;
        if (none) {
            lua_pushnil(L);
            continue;
        }
        lua_pushstring(L, name);
        int type = lua_rawget(L, table);
        if (type != LUA_TNIL && type != LUA_TFUNCTION)
            luaL_error(L, "stage.%s must be a function, not a %s", name, lua_typename(L, type));
    }
    lua_remove(L, table);
}

// stage.NAME = function: only the stages' names, only functions (or nil).
int assignStage(lua_State* L)
{
    Stage stage;
    if (lua_type(L, 2) != LUA_TSTRING || !stageNamed(lua_tostring(L, 2), stage))
        return luaL_error(L, "there is no stage %s; the stages are %s", luaL_tolstring(L, 2, nullptr),
                          stageList().c_str());
    if (!lua_isnil(L, 3) && lua_type(L, 3) != LUA_TFUNCTION)
        return luaL_error(L, "stage.%s must be a function, not a %s", lua_tostring(L, 2), luaL_typename(L, 3));
    if (lua_getfield(L, LUA_REGISTRYINDEX, OnlyStage) == LUA_TSTRING && strcmp(lua_tostring(L, -1), lua_tostring(L, 2)))
        return luaL_error(L, "this exercise asks for stage.%s alone; stage.%s stays pixelpipe's own",
                          lua_tostring(L, -1), lua_tostring(L, 2));
    lua_pop(L, 1);
    lua_getfield(L, LUA_REGISTRYINDEX, StageStore);
    lua_insert(L, 2);
    lua_rawset(L, 2);
    return 0;
}

int readStage(lua_State* L)
{
    lua_getfield(L, LUA_REGISTRYINDEX, StageStore);
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    return 1;
}

// builtin.NAME(...): the pipeline's own stage, with the stage's arguments.
int builtinStage(lua_State* L)
{
    Stage stage = (Stage)lua_tointeger(L, lua_upvalueindex(1));
    const StageShape& shape = shapeOf(stage);
    const char* kinds = InputKinds[(int)stage];
    int given = lua_gettop(L);
    if (given != shape.inputs)
        return luaL_error(L, "wrong number of arguments to 'builtin.%s' (%d expected, got %d)", shape.name,
                          shape.inputs, given);
    double in[MaxStageInputs], out[3];
    for (int i = 0; i < given; i++) {
        if (kinds[i] == 'b') {
            luaL_checktype(L, i + 1, LUA_TBOOLEAN);
            in[i] = lua_toboolean(L, i + 1);
        } else {
            in[i] = luaL_checknumber(L, i + 1);
        }
    }
    if (stage == Stage::Texel)
        for (int i = 2; i < 4; i++)
            if (!(in[i] >= 1 && in[i] <= MaxImageSide && in[i] == std::floor(in[i])))
                luaL_argerror(L, i + 1, "a texture's width and height are whole numbers from 1 to 16384");
    ownStage(stage, in, out);
    pushResults(L, stage, out);
    return shape.outputs;
}

}  // namespace

void openStageCalls(lua_State* L)
{
    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, StageStore);

    lua_newtable(L);   // stage: empty, its functions kept in the store
    lua_newtable(L);
    lua_pushcfunction(L, assignStage);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, readStage);
    lua_setfield(L, -2, "__index");
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, StageTable);
    lua_setglobal(L, "stage");

    lua_newtable(L);
    for (int i = 0; i < StageCount; i++) {
        lua_pushinteger(L, i);
        lua_pushcclosure(L, builtinStage, 1);
        lua_setfield(L, -2, shapeOf((Stage)i).name);
    }
    lua_setglobal(L, "builtin");
}

// True when `stage` is still the table it starts as and no function was
// assigned in it: the block needs no stage looked up, which would otherwise
// cost more than drawing a small triangle.
static bool noStageAssigned(lua_State* L)
{
    lua_getglobal(L, "stage");
    lua_getfield(L, LUA_REGISTRYINDEX, StageTable);
    bool kept = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    if (!kept) return false;
    lua_getfield(L, LUA_REGISTRYINDEX, StageStore);
    lua_pushnil(L);
    bool empty = lua_next(L, -2) == 0;
    lua_settop(L, empty ? -2 : -4);
    return empty;
}

bool drawWithStages(lua_State* L, void (*draw)())
{
    if (noStageAssigned(L)) {
        draw();
        return true;
    }
    luaL_checkstack(L, StageCount + 8, "the stages");
    int first = lua_gettop(L) + 1;
    pushStageFunctions(L);
    lua_pushnil(L);   // the failure
    bool failed;
    {
        ScriptStages stages(L, first);
        Staging staging(stages);
        draw();
        failed = stages.failed;
    }
    if (!failed) {
        lua_settop(L, first - 1);
        return true;
    }
    lua_pushvalue(L, first + StageCount);
    return false;
}

bool endWithStages(lua_State* L)
{
    return drawWithStages(L, myEnd);
}

int drawBuiltinWithStages(lua_State* L)
{
    static char letter;
    letter = (char)luaL_checkinteger(L, 1);
    if (!drawWithStages(L, [] { drawBuiltinScene(letter); })) return lua_error(L);
    return 0;
}

void allowOnlyStage(lua_State* L, Stage stage)
{
    lua_pushstring(L, shapeOf(stage).name);
    lua_setfield(L, LUA_REGISTRYINDEX, OnlyStage);
}

AnswerDefinition::AnswerDefinition()
{
    definingAnswer = true;
}

AnswerDefinition::~AnswerDefinition()
{
    definingAnswer = false;
}

bool definingStageAnswer()
{
    return definingAnswer;
}

bool insideStage()
{
    return running;
}
