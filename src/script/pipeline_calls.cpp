// The pipeline's calls as Lua functions, with their own names and
// arguments. Every argument is checked, so a wrong type or count is a Lua
// error naming the call. myBegin and myVertex, the two calls whose script
// line the pipeline keeps, first tell it that line, when anyone listens.
#include <lua.hpp>

#include <cstring>

#include "call_source.h"
#include "friendly_errors.h"
#include "libImage.h"
#include "listener.h"
#include "mygl.h"
#include "sandbox.h"
#include "shell.h"
#include "stage_calls.h"

namespace {

// Tells the pipeline which script line the call comes from. Only a listener
// (a history, a timeline, a step) reads it: a display nobody listens to
// skips finding the line, which costs more than the call itself.
void placeCall(lua_State* L, int line)
{
    // A call from a test scene drawn under an answer's stage is from no line of the script.
    if (Listener) CallSource = line ? SourceLine{Sandbox::scriptFile(L), line} : SourceLine();
}

void placeCall(lua_State* L)
{
    if (Listener) placeCall(L, Sandbox::scriptLine(L, 1));
}

void checkCount(lua_State* L, const char* call, int count)
{
    if (insideStage()) luaL_error(L, "'%s' cannot be called inside a stage, which only returns its numbers", call);
    if (definingStageAnswer())
        luaL_error(L, "'%s': an answer to this exercise defines its stage only; the exercise's scenes draw", call);
    int given = lua_gettop(L);
    if (given != count)
        luaL_error(L, "wrong number of arguments to '%s' (%d expected, got %d)", call, count, given);
}

float number(lua_State* L, int i)
{
    if (lua_type(L, i) != LUA_TNUMBER) luaL_typeerror(L, i, "number");
    return (float)lua_tonumber(L, i);
}

// The call's `count` numbers.
void numbers(lua_State* L, const char* call, int count, float* out)
{
    checkCount(L, call, count);
    for (int i = 0; i < count; i++) out[i] = number(L, i + 1);
}

// The calls that take three numbers: colour, translate, scale.
int threeNumbers(lua_State* L, const char* call, void (*pipelineCall)(float, float, float))
{
    float a[3];
    numbers(L, call, 3, a);
    pipelineCall(a[0], a[1], a[2]);
    return 0;
}

int begin(lua_State* L)
{
    checkCount(L, "myBegin", 1);
    refuseMissingPrimitive(L, 1);
    if (!lua_isinteger(L, 1)) luaL_typeerror(L, 1, "POINTS or TRIANGLES");
    lua_Integer type = lua_tointeger(L, 1);
    int line = Sandbox::scriptLine(L, 1);   // the warnings need it too
    placeCall(L, line);
    Sandbox::warnings(L).begun(line);
    myBegin(type >= -2147483647 && type <= 2147483647 ? (int)type : -1);
    return 0;
}

// The vertices a block draws count before it is drawn, the pixels its
// triangle tests and the pixels it draws after.
int end(lua_State* L)
{
    numbers(L, "myEnd", 0, nullptr);
    Sandbox::warnings(L).ended(Vlist.mode);
    Sandbox::countVertices(L, Vlist.n);
    long long tested = TestedPixels, drawn = DrawnPixels;
    if (!endWithStages(L)) return lua_error(L);
    Sandbox::countTestedPixels(L, TestedPixels - tested);
    Sandbox::countDrawnPixels(L, DrawnPixels - drawn);
    return 0;
}

int color(lua_State* L) { return threeNumbers(L, "myColor", myColor); }

int texCoord(lua_State* L)
{
    float st[2];
    numbers(L, "myTexCoord", 2, st);
    myTexCoord(st[0], st[1]);
    return 0;
}

int vertex(lua_State* L)
{
    float a[3];
    numbers(L, "myVertex", 3, a);
    placeCall(L);
    myVertex(a[0], a[1], a[2]);
    Sandbox::warnings(L).vertex(L);
    return 0;
}

int loadIdentity(lua_State* L)
{
    numbers(L, "myLoadIdentity", 0, nullptr);
    myLoadIdentity();
    return 0;
}

int translate(lua_State* L) { return threeNumbers(L, "myTranslate", myTranslate); }

int rotate(lua_State* L)
{
    float r[4];
    numbers(L, "myRotate", 4, r);
    myRotate(r[0], r[1], r[2], r[3]);
    return 0;
}

int scale(lua_State* L) { return threeNumbers(L, "myScale", myScale); }

// A table of 16 numbers, row by row.
int multMatrix(lua_State* L)
{
    checkCount(L, "myMultMatrix", 1);
    const char* wanted = "a table of 16 numbers, row by row";
    if (lua_type(L, 1) != LUA_TTABLE || lua_rawlen(L, 1) != 16) luaL_typeerror(L, 1, wanted);
    Matrix m;
    for (int i = 0; i < 16; i++) {
        if (lua_rawgeti(L, 1, i + 1) != LUA_TNUMBER) luaL_typeerror(L, 1, wanted);
        m[i / 4][i % 4] = (float)lua_tonumber(L, -1);
        lua_pop(L, 1);
    }
    myMultMatrix(m);
    return 0;
}

int lookAt(lua_State* L)
{
    float a[9];
    numbers(L, "myLookAt", 9, a);
    myLookAt(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
    return 0;
}

int frustum(lua_State* L)
{
    float f[6];
    numbers(L, "myFrustum", 6, f);
    myFrustum(f[0], f[1], f[2], f[3], f[4], f[5]);
    return 0;
}

// Only a plain file name of the texture folder: nothing beyond it is read.
int bindTexture(lua_State* L)
{
    checkCount(L, "myBindTexture", 1);
    if (lua_type(L, 1) != LUA_TSTRING) luaL_typeerror(L, 1, "string");
    size_t length;
    const char* name = lua_tolstring(L, 1, &length);
    if (length == 0 || strlen(name) != length || strchr(name, '/') || strstr(name, ".."))
        luaL_argerror(L, 1, "a plain file name of the texture folder expected, without '/' or '..'");
    myBindTexture(name);
    Sandbox::warnings(L).textureBound(L, name, find_image(name) != nullptr);
    return 0;
}

// Perspective-correct texture coordinates on or off, as the key 't'
// switches them, for the rest of the display.
int perspectiveCorrect(lua_State* L)
{
    checkCount(L, "myPerspectiveCorrect", 1);
    if (lua_type(L, 1) != LUA_TBOOLEAN) luaL_typeerror(L, 1, "boolean");
    PCTexMap = lua_toboolean(L, 1);
    return 0;
}

const luaL_Reg Calls[] = {{"myBegin", begin},
                          {"myEnd", end},
                          {"myColor", color},
                          {"myTexCoord", texCoord},
                          {"myVertex", vertex},
                          {"myLoadIdentity", loadIdentity},
                          {"myTranslate", translate},
                          {"myRotate", rotate},
                          {"myScale", scale},
                          {"myMultMatrix", multMatrix},
                          {"myLookAt", lookAt},
                          {"myFrustum", frustum},
                          {"myBindTexture", bindTexture},
                          {"myPerspectiveCorrect", perspectiveCorrect},
                          {nullptr, nullptr}};

}  // namespace

const luaL_Reg* pipelineCalls()
{
    return Calls;
}

void openPipelineCalls(lua_State* L)
{
    lua_pushglobaltable(L);
    luaL_setfuncs(L, Calls, 0);
    lua_pushinteger(L, POINTS);
    lua_setfield(L, -2, "POINTS");
    lua_pushinteger(L, TRIANGLES);
    lua_setfield(L, -2, "TRIANGLES");
    lua_pop(L, 1);
    openMissingPrimitives(L);
    openStageCalls(L);
}
