// What a scene script finds in its interpreter: the base library without
// the calls that reach files or compiled chunks, math, table and the parts
// of string that cannot run for long inside one call; no io, os, debug,
// package or coroutine. Every call that could catch an error or run script
// code out of the count's sight is replaced by a guarded one, and every
// call that could do unbounded work inside one instruction charges it to
// the budget first (see sandbox.cpp).
#include <lua.hpp>


#include "messages.h"
#include "sandbox.h"
#include "scene_script.h"

namespace {

// Lua's print, into the program's messages. A zero byte is shown as \0,
// which every front end's output can hold.
int print(lua_State* L)
{
    int n = lua_gettop(L);
    for (int i = 1; i <= n; i++) {
        luaL_tolstring(L, i, nullptr);
        lua_replace(L, i);
    }
    luaL_Buffer line;
    luaL_buffinit(L, &line);
    for (int i = 1; i <= n; i++) {
        size_t length;
        const char* text = lua_tolstring(L, i, &length);
        Sandbox::chargeWork(L, (long long)length / ScriptBudget::BytesPerInstruction);
        for (size_t k = 0; k < length; k++) {
            if (text[k] == '\0') luaL_addstring(&line, "\\0");
            else luaL_addchar(&line, text[k]);
        }
        if (i < n) luaL_addchar(&line, '\t');
    }
    luaL_pushresult(&line);
    message("%s\n", lua_tostring(L, -1));
    return 0;
}

// The results of a protected call, as pcall gives them. A spent budget or
// memory is passed on: no script code sees it.
int protectedResults(lua_State* L, int status, int first)
{
    if (status != LUA_OK) {
        if (Sandbox::mustEnd(L, status)) Sandbox::endRun(L);
        lua_pushboolean(L, 0);
        lua_insert(L, -2);
        return 2;
    }
    lua_pushboolean(L, 1);
    lua_insert(L, first);
    return lua_gettop(L) - first + 1;
}

int pcall(lua_State* L)
{
    luaL_checkany(L, 1);
    int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
    return protectedResults(L, status, 1);
}

// xpcall's handler runs once the call has unwound, as an ordinary counted
// call: Lua would run a message handler with the count switched off when
// the error comes from the count itself. (A scene script has no debug
// library, so the stack the handler would have seen tells it nothing.)
int xpcall(lua_State* L)
{
    luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_pushvalue(L, 1);   // handler below the function: handler, function, arguments
    lua_copy(L, 2, 1);
    lua_replace(L, 2);
    int status = lua_pcall(L, lua_gettop(L) - 2, LUA_MULTRET, 0);
    if (status == LUA_OK || Sandbox::mustEnd(L, status)) return protectedResults(L, status, 2);
    lua_pushvalue(L, 1);   /* handler, ..., error, handler */
    lua_insert(L, -2);     /* handler, ..., handler, error */
    status = lua_pcall(L, 1, 1, 0);
    if (Sandbox::mustEnd(L, status)) Sandbox::endRun(L);
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2;
}

// A finaliser would run with the instruction count switched off, so
// metatables with __gc are refused.
int setmetatable(lua_State* L)
{
    if (lua_type(L, 2) == LUA_TTABLE && lua_getfield(L, 2, "__gc") != LUA_TNIL)
        return luaL_error(L, "a metatable with __gc is not allowed in a scene script");
    lua_settop(L, 2);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, 2, 1);
    return 1;
}

// The pieces a reader function gives, joined, on top of the stack. The
// reader runs here, as an ordinary counted call, not inside Lua's loader,
// which would catch a spent budget as a syntax error.
void readPieces(lua_State* L)
{
    lua_newtable(L);   /* pieces */
    int pieces = lua_gettop(L);
    long long total = 0;
    for (int n = 1;; n++) {
        lua_pushvalue(L, 1);
        lua_call(L, 0, 1);
        if (lua_isnil(L, -1)) break;
        if (lua_type(L, -1) != LUA_TSTRING) luaL_error(L, "reader function must return a string");
        size_t length = lua_rawlen(L, -1);
        if (length == 0) break;
        total += (long long)length;
        if (total > ScriptBudget::TextBytes) luaL_error(L, "the text given to load is larger than 4 MB");
        lua_rawseti(L, pieces, n);
    }
    lua_pop(L, 1);
    luaL_Buffer text;
    luaL_buffinit(L, &text);
    for (lua_Integer i = 1; lua_rawgeti(L, pieces, i) == LUA_TSTRING; i++) luaL_addvalue(&text);
    lua_pop(L, 1);
    luaL_pushresult(&text);
    lua_remove(L, pieces);
}

// The name a loaded chunk's messages carry, pushed if made: always one that
// says it was loaded, "(load NAME)" for a name given, else "(load)" or
// Lua's own [string "..."] of the text, so that no name given, and no text
// starting with '=' or '@' (which Lua takes as a name), can pass a loaded
// chunk's errors off as the script's own lines.
const char* loadedChunkName(lua_State* L, const char* name, const char* text)
{
    if (!name) return text[0] == '=' || text[0] == '@' ? "=(load)" : text;
    if (name[0] == '=' || name[0] == '@') name++;
    return lua_pushfstring(L, "=(load %s)", name);
}

// load(chunk [, name [, mode [, env]]]) for text only, whatever the mode
// asked; memory it runs out of ends the run.
int load(lua_State* L)
{
    bool hasEnv = !lua_isnone(L, 4);
    const char* name = luaL_optstring(L, 2, nullptr);
    bool read = lua_type(L, 1) == LUA_TFUNCTION;
    if (read) {
        readPieces(L);
        lua_replace(L, 1);
    }
    size_t length;
    const char* text = luaL_checklstring(L, 1, &length);
    if (length > (size_t)ScriptBudget::TextBytes) luaL_error(L, "the text given to load is larger than 4 MB");
    Sandbox::chargeWork(L, (long long)length / ScriptBudget::BytesPerInstruction);
    const char* chunkName = read && !name ? "=(load)" : loadedChunkName(L, name, text);
    int status = luaL_loadbufferx(L, text, length, chunkName, "t");
    if (Sandbox::mustEnd(L, status)) Sandbox::endRun(L);
    if (status != LUA_OK) {
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;
    }
    if (hasEnv) {
        lua_pushvalue(L, 4);
        if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
    }
    return 1;
}

// ---- calls that walk or make without running an instruction

// The length a table call walks: the table's own, never a __len
// metamethod, which could answer one length here and another to the call.
lua_Integer walkedLength(lua_State* L, const char* call)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    if (luaL_getmetafield(L, 1, "__len") != LUA_TNIL)
        luaL_error(L, "%s of a table with __len is not allowed in a scene script", call);
    return (lua_Integer)lua_rawlen(L, 1);
}

// Calls the library's function (upvalue 1) with the arguments as they are.
int original(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// The elements from `first` to `last`, charged as one instruction each.
void chargeSpan(lua_State* L, lua_Integer first, lua_Integer last)
{
    if (last < first) return;
    lua_Unsigned span = (lua_Unsigned)last - (lua_Unsigned)first + 1;
    const lua_Unsigned most = (lua_Unsigned)ScriptBudget::DisplayInstructions + 1;
    Sandbox::chargeWork(L, (long long)(span == 0 || span > most ? most : span));
}

// table.insert and table.remove move every element after the position.
int insert(lua_State* L)
{
    lua_Integer length = walkedLength(L, "table.insert");
    if (lua_gettop(L) == 3 && lua_isinteger(L, 2)) chargeSpan(L, lua_tointeger(L, 2), length);
    return original(L);
}

int remove(lua_State* L)
{
    lua_Integer length = walkedLength(L, "table.remove");
    if (lua_isinteger(L, 2)) chargeSpan(L, lua_tointeger(L, 2), length - 1);
    return original(L);
}

// Sorting n elements compares about n log n pairs.
int sort(lua_State* L)
{
    lua_Integer n = walkedLength(L, "table.sort");
    chargeSpan(L, 1, n);
    for (lua_Integer k = n; k > 1; k /= 2) Sandbox::chargeWork(L, n);
    return original(L);
}

// table.concat and table.unpack take the range; the end is found once
// here and passed on, so the call walks what was charged.
int range(lua_State* L, int firstArgument)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_Integer first = luaL_optinteger(L, firstArgument, 1);
    lua_Integer last = lua_isnoneornil(L, firstArgument + 1) ? luaL_len(L, 1)
                                                             : luaL_checkinteger(L, firstArgument + 1);
    lua_settop(L, firstArgument + 1);
    lua_pushinteger(L, first);
    lua_replace(L, firstArgument);
    lua_pushinteger(L, last);
    lua_replace(L, firstArgument + 1);
    chargeSpan(L, first, last);
    return original(L);
}

int concat(lua_State* L) { return range(L, 3); }

int unpack(lua_State* L) { return range(L, 2); }

// string.rep of an empty string and separator makes nothing, however many
// times; Lua would still count to n.
int rep(lua_State* L)
{
    size_t length, separator = 0;
    luaL_checklstring(L, 1, &length);
    lua_Integer n = luaL_checkinteger(L, 2);
    luaL_optlstring(L, 3, "", &separator);
    if (n <= 0 || length + separator == 0) {
        lua_pushliteral(L, "");
        return 1;
    }
    return original(L);
}

// Calls that return many values (string.byte, select) are charged one
// instruction for each.
int chargedResults(lua_State* L)
{
    int results = original(L);
    Sandbox::chargeWork(L, results);
    return results;
}

void wrap(lua_State* L, const char* table, const char* name, lua_CFunction guard)
{
    if (table) lua_getglobal(L, table);
    else lua_pushglobaltable(L);
    lua_getfield(L, -1, name);
    lua_pushcclosure(L, guard, 1);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

void removeFields(lua_State* L, const char* table, std::initializer_list<const char*> names)
{
    if (table) lua_getglobal(L, table);
    else lua_pushglobaltable(L);
    for (const char* name : names) {
        lua_pushnil(L);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);
}

void openLibraries(lua_State* L)
{
    const luaL_Reg libraries[] = {{LUA_GNAME, luaopen_base},
                                  {LUA_MATHLIBNAME, luaopen_math},
                                  {LUA_TABLIBNAME, luaopen_table},
                                  {LUA_STRLIBNAME, luaopen_string}};
    for (const luaL_Reg& library : libraries) {
        luaL_requiref(L, library.name, library.func, 1);
        lua_pop(L, 1);
    }
    removeFields(L, nullptr, {"dofile", "loadfile", "collectgarbage", "warn"});
    // Patterns backtrack inside one call, where no instruction is counted;
    // table.move walks any range it is given.
    removeFields(L, LUA_STRLIBNAME, {"find", "match", "gmatch", "gsub", "dump"});
    removeFields(L, LUA_TABLIBNAME, {"move"});
    // The same numbers on every run and every machine.
    lua_getglobal(L, LUA_MATHLIBNAME);
    lua_getfield(L, -1, "randomseed");
    lua_pushinteger(L, 0);
    lua_call(L, 1, 0);
    lua_pushnil(L);
    lua_setfield(L, -2, "randomseed");
    lua_pop(L, 1);
}

}  // namespace

void openSandboxLibrary(lua_State* L)
{
    openLibraries(L);
    lua_register(L, "print", print);
    lua_register(L, "pcall", pcall);
    lua_register(L, "xpcall", xpcall);
    lua_register(L, "load", load);
    wrap(L, nullptr, "setmetatable", setmetatable);
    wrap(L, nullptr, "select", chargedResults);
    wrap(L, LUA_TABLIBNAME, "insert", insert);
    wrap(L, LUA_TABLIBNAME, "remove", remove);
    wrap(L, LUA_TABLIBNAME, "sort", sort);
    wrap(L, LUA_TABLIBNAME, "concat", concat);
    wrap(L, LUA_TABLIBNAME, "unpack", unpack);
    wrap(L, LUA_STRLIBNAME, "rep", rep);
    wrap(L, LUA_STRLIBNAME, "byte", chargedResults);
    openFixedOrder(L);
}
