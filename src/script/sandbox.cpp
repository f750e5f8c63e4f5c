// The interpreter a scene script runs in. It holds the base library without
// the calls that reach files or compiled chunks, math, table and the parts
// of string that cannot run for long inside one call; no io, os, debug,
// package or coroutine. Memory is capped by the allocator, instructions are
// counted by a hook, and pipeline work by the pipeline calls. None of the
// budgets can be caught by pcall: once one is spent, the run ends.
#include "sandbox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <lua.hpp>
#include <set>

#include "messages.h"
#include "scene_script.h"

namespace {

// Lua names the chunk in its messages by this id; the run replaces it with
// the script's own name, which may be longer than Lua would print.
const char* const ChunkId = "=@script@";
const char* const ChunkShort = "@script@";
const int HookPeriod = 1000;   // instructions between two counts

// What the interpreter keeps in the registry under these keys.
const char* const SceneGlobals = "pixelpipe.scene";   // draw and frames
const char* const SettingLines = "pixelpipe.settingLines";     // each setting's line
const char* const SettingValues = "pixelpipe.settingValues";   // and its value
// How deep and how long a setting's tables may be.
const int SettingDepth = 8;
const lua_Integer SettingItems = 100000;

}  // namespace

struct Sandbox::State {
    explicit State(const std::string& scriptName) : name(scriptName), checks(scriptName) {}
    lua_State* L = nullptr;
    std::string name;
    ScriptWarnings checks;
    const char* file = nullptr;
    size_t used = 0;
    bool capped = false;
    bool exhausted = false;      // a budget is spent: the run must end
    bool memorySpent = false;
    int refusedAt = 0;           // the script line where memory was refused
    long long instructions = 0, vertices = 0, pixels = 0, drawn = 0;
};

static Sandbox::State& stateOf(lua_State* L)
{
    return **static_cast<Sandbox::State**>(lua_getextraspace(L));
}

// ---- budgets

static void* cappedAlloc(void* ud, void* block, size_t oldSize, size_t newSize)
{
    auto* s = static_cast<Sandbox::State*>(ud);
    size_t old = block ? oldSize : 0;   // without a block, oldSize tells its kind
    if (newSize == 0) {
        free(block);
        s->used -= old;
        return nullptr;
    }
    bool overCap = s->capped && newSize > old && s->used - old + newSize > (size_t)ScriptBudget::MemoryBytes;
    void* grown = overCap ? nullptr : realloc(block, newSize);
    if (!grown) {
        // Lua collects garbage and asks once more before it gives up, so
        // the last refusal is the one that ends the run; its line is where
        // the script stood when it asked.
        if (s->L) s->refusedAt = Sandbox::scriptLine(s->L);
        return nullptr;
    }
    s->used = s->used - old + newSize;
    return grown;
}

[[noreturn]] static void spend(lua_State* L, long long budget, const char* what)
{
    stateOf(L).exhausted = true;
    // Lua errors unwind with longjmp: no C++ object may be alive here.
    char text[128];
    snprintf(text, sizeof text, "the frame's budget of %lld %s is spent", budget, what);
    lua_pushstring(L, text);
    lua_error(L);
    abort();   // lua_error does not return
}

static void countInstructions(lua_State* L, lua_Debug*)
{
    Sandbox::State& s = stateOf(L);
    s.instructions += HookPeriod;
    if (s.exhausted || s.instructions > ScriptBudget::Instructions)
        spend(L, ScriptBudget::Instructions, "Lua instructions");
}

void Sandbox::countVertices(lua_State* L, long long n)
{
    Sandbox::State& s = stateOf(L);
    s.vertices += n;
    if (s.vertices > ScriptBudget::Vertices) spend(L, ScriptBudget::Vertices, "vertices");
}

void Sandbox::countTestedPixels(lua_State* L, long long n)
{
    Sandbox::State& s = stateOf(L);
    s.pixels += n;
    if (s.pixels > ScriptBudget::TestedPixels) spend(L, ScriptBudget::TestedPixels, "tested pixels");
}

void Sandbox::countDrawnPixels(lua_State* L, long long n)
{
    Sandbox::State& s = stateOf(L);
    s.drawn += n;
    if (s.drawn > ScriptBudget::DrawnPixels) spend(L, ScriptBudget::DrawnPixels, "drawn pixels");
}

// ---- where the script stands

int Sandbox::scriptLine(lua_State* L, int fromLevel)
{
    lua_Debug ar;
    for (int level = fromLevel; lua_getstack(L, level, &ar); level++) {
        lua_getinfo(L, "Sl", &ar);
        if (ar.currentline > 0 && strcmp(ar.source, ChunkId) == 0) return ar.currentline;
    }
    return 0;
}

const char* Sandbox::scriptFile(lua_State* L)
{
    return stateOf(L).file;
}

ScriptWarnings& Sandbox::warnings(lua_State* L)
{
    return stateOf(L).checks;
}

ScriptWarnings& Sandbox::warnings()
{
    return state->checks;
}

// The line of the chunk that Lua has placed `message` on ("@script@:12: ..."),
// with the length of that prefix in `skip`; 0 if it has placed it nowhere.
static int placedLine(const char* message, size_t* skip)
{
    size_t chunk = strlen(ChunkShort);
    *skip = 0;
    if (strncmp(message, ChunkShort, chunk) != 0 || message[chunk] != ':') return 0;
    const char* digits = message + chunk + 1;
    size_t count = strspn(digits, "0123456789");
    if (count == 0 || count > 9 || strncmp(digits + count, ": ", 2) != 0) return 0;
    *skip = chunk + 1 + count + 2;
    return atoi(digits);
}

void Sandbox::placeMessage(lua_State* L, int line)
{
    if (!lua_isstring(L, -1)) {
        lua_pushfstring(L, "error object is a %s value", luaL_typename(L, -1));
        lua_replace(L, -2);
    }
    const char* message = lua_tostring(L, -1);
    size_t skip;
    if (placedLine(message, &skip) || line <= 0) return;
    lua_pushfstring(L, "%s:%d: %s", ChunkShort, line, message);
    lua_replace(L, -2);
}

void Sandbox::memoryRefused(lua_State* L)
{
    stateOf(L).memorySpent = true;
}

// "NAME:LINE: message", on the line Lua gave the message or else on `line`.
static std::string positioned(const std::string& name, const char* message, int line)
{
    size_t skip;
    if (int placed = placedLine(message, &skip)) line = placed;
    if (line <= 0) return name + ": " + (message + skip);
    return name + ":" + std::to_string(line) + ": " + (message + skip);
}

// The message handler of every run: places the error on the script's line
// while the stack still shows it. It works on the Lua stack alone, as Lua
// may unwind through it.
static int placeError(lua_State* L)
{
    if (!lua_isstring(L, 1) &&
        !(luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING))
        lua_pushfstring(L, "error object is a %s value", luaL_typename(L, 1));
    else if (lua_isstring(L, 1))
        lua_pushvalue(L, 1);
    const char* message = lua_tostring(L, -1);
    size_t skip;
    int line = placedLine(message, &skip);
    if (!line) line = Sandbox::scriptLine(L);
    const char* name = stateOf(L).name.c_str();
    if (line > 0) lua_pushfstring(L, "%s:%d: %s", name, line, message + skip);
    else lua_pushfstring(L, "%s: %s", name, message + skip);
    return 1;
}

// ---- the library

// Lua's print, into the program's messages.
static int print(lua_State* L)
{
    int n = lua_gettop(L);
    for (int i = 1; i <= n; i++) {
        luaL_tolstring(L, i, nullptr);
        if (i < n) lua_pushliteral(L, "\t");
    }
    lua_concat(L, n > 0 ? 2 * n - 1 : 0);
    message("%s\n", lua_tostring(L, -1));
    return 0;
}

// A budget spent inside pcall ends the run all the same.
static int protectedResults(lua_State* L, int status, int first)
{
    if (status != LUA_OK) {
        Sandbox::State& s = stateOf(L);
        if (status == LUA_ERRMEM) s.memorySpent = true;
        if (s.exhausted || s.memorySpent) return lua_error(L);
        lua_pushboolean(L, 0);
        lua_insert(L, -2);
        return 2;
    }
    lua_pushboolean(L, 1);
    lua_insert(L, first);
    return lua_gettop(L) - first + 1;
}

static int pcall(lua_State* L)
{
    luaL_checkany(L, 1);
    int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
    return protectedResults(L, status, 1);
}

static int xpcall(lua_State* L)
{
    luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_pushvalue(L, 1);   // handler below the function: handler, function, arguments
    lua_copy(L, 2, 1);
    lua_replace(L, 2);
    int status = lua_pcall(L, lua_gettop(L) - 2, LUA_MULTRET, 1);
    return protectedResults(L, status, 2);
}

// A finaliser would run with the instruction count switched off, so
// metatables with __gc are refused.
static int setmetatable(lua_State* L)
{
    if (lua_type(L, 2) == LUA_TTABLE && lua_getfield(L, 2, "__gc") != LUA_TNIL)
        return luaL_error(L, "a metatable with __gc is not allowed in a scene script");
    lua_settop(L, 2);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, 2, 1);
    return 1;
}

// load, for text only: the mode argument is always "t".
static int load(lua_State* L)
{
    int given = lua_gettop(L);
    if (given < 3) lua_settop(L, 3);
    lua_pushstring(L, "t");
    lua_replace(L, 3);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, given < 3 ? 3 : given, LUA_MULTRET);
    return lua_gettop(L);
}

static void wrap(lua_State* L, const char* name, lua_CFunction wrapper)
{
    lua_getglobal(L, name);
    lua_pushcclosure(L, wrapper, 1);
    lua_setglobal(L, name);
}

static void removeFields(lua_State* L, const char* table, std::initializer_list<const char*> names)
{
    if (table) lua_getglobal(L, table);
    else lua_pushglobaltable(L);
    for (const char* name : names) {
        lua_pushnil(L);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);
}

static void openLibraries(lua_State* L)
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
    lua_register(L, "print", print);
    lua_register(L, "pcall", pcall);
    lua_register(L, "xpcall", xpcall);
    wrap(L, "setmetatable", setmetatable);
    wrap(L, "load", load);
}

// ---- draw and frames: checked where the script assigns them, so that a
// wrong value is reported on its own line.

// __newindex's key and value (arguments 2 and 3) stored in the registry's
// table `key` instead of the globals.
static int keepAssignment(lua_State* L, const char* key)
{
    lua_getfield(L, LUA_REGISTRYINDEX, key);
    lua_insert(L, 2);
    lua_rawset(L, 2);
    return 0;
}

// __index: the global looked up in the table kept (the upvalue).
static int readKept(lua_State* L)
{
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    return 1;
}

static int assignGlobal(lua_State* L)
{
    const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "";
    bool isDraw = strcmp(key, "draw") == 0, isFrames = strcmp(key, "frames") == 0;
    if (!isDraw && !isFrames) {
        lua_rawset(L, 1);
        return 0;
    }
    if (isDraw && !lua_isnil(L, 3) && lua_type(L, 3) != LUA_TFUNCTION)
        return luaL_error(L, "draw must be a function, not a %s", luaL_typename(L, 3));
    if (isFrames) {
        int whole = 0;
        lua_Integer n = lua_tointegerx(L, 3, &whole);
        if (lua_type(L, 3) != LUA_TNUMBER || !whole || n < 1 || n > MaxScriptFrames)
            return luaL_error(L, "frames must be a whole number from 1 to %d, not %s", MaxScriptFrames,
                              luaL_tolstring(L, 3, nullptr));
    }
    return keepAssignment(L, SceneGlobals);
}

// The globals table's metatable: new globals go through `assign`, which
// keeps them in the registry's table `key`, and are read from there.
static void watchGlobals(lua_State* L, const char* key, lua_CFunction assign)
{
    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, key);
    lua_pushglobaltable(L);
    lua_newtable(L);
    lua_pushcfunction(L, assign);
    lua_setfield(L, -2, "__newindex");
    lua_getfield(L, LUA_REGISTRYINDEX, key);
    lua_pushcclosure(L, readKept, 1);
    lua_setfield(L, -2, "__index");
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");   // the script cannot replace it
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
}

static void guardSceneGlobals(lua_State* L)
{
    watchGlobals(L, SceneGlobals, assignGlobal);
}

// A scene global as the script left it: assigned (and checked), or set
// past the check with rawset. Reads tables only: no script code runs.
static int sceneGlobal(lua_State* L, const char* name)
{
    lua_pushglobaltable(L);
    lua_pushstring(L, name);
    if (lua_rawget(L, -2) == LUA_TNIL) {
        lua_pop(L, 2);
        lua_getfield(L, LUA_REGISTRYINDEX, SceneGlobals);
        lua_pushstring(L, name);
        lua_rawget(L, -2);
    }
    lua_remove(L, -2);
    return lua_type(L, -1);
}

// ---- settings files: every global assigned is a setting, kept apart
// from the globals with the line of its last assignment

static int assignSetting(lua_State* L)
{
    if (lua_type(L, 2) == LUA_TSTRING) {
        lua_getfield(L, LUA_REGISTRYINDEX, SettingLines);
        lua_pushvalue(L, 2);
        lua_pushinteger(L, Sandbox::scriptLine(L));
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }
    return keepAssignment(L, SettingValues);
}

static void recordSettingLines(lua_State* L)
{
    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, SettingLines);
    watchGlobals(L, SettingValues, assignSetting);
}

// The value on top of the stack, copied out. Only raw reads, which
// neither allocate nor run script code; numbers are never turned into
// strings.
static SettingValue settingValue(lua_State* L, int depth, lua_Integer& left)
{
    SettingValue v;
    switch (lua_type(L, -1)) {
    case LUA_TNIL: break;
    case LUA_TBOOLEAN:
        v.kind = SettingValue::Boolean;
        v.boolean = lua_toboolean(L, -1);
        break;
    case LUA_TNUMBER: {
        v.kind = SettingValue::Number;
        v.number = lua_tonumber(L, -1);
        v.whole = lua_isinteger(L, -1) || (v.number > -9e15 && v.number < 9e15 && v.number == std::floor(v.number));
        break;
    }
    case LUA_TSTRING: {
        size_t length = 0;
        const char* bytes = lua_tolstring(L, -1, &length);
        v.kind = SettingValue::Text;
        v.text.assign(bytes, length);
        break;
    }
    case LUA_TTABLE:
        if (depth < SettingDepth && --left > 0 && lua_checkstack(L, 4)) {
            v.kind = SettingValue::Table;
            lua_Integer n = (lua_Integer)lua_rawlen(L, -1);
            for (lua_Integer i = 1; i <= n && left > 0; i++, left--) {
                lua_rawgeti(L, -1, i);
                v.items.push_back(settingValue(L, depth + 1, left));
                lua_pop(L, 1);
            }
            lua_pushnil(L);
            while (lua_next(L, -2)) {
                if (lua_type(L, -2) == LUA_TSTRING) {
                    lua_pushvalue(L, -2);
                    std::string name = lua_tostring(L, -1);
                    lua_pop(L, 1);
                    v.fields.emplace_back(name, settingValue(L, depth + 1, left));
                } else if (!lua_isinteger(L, -2) || lua_tointeger(L, -2) < 1 || lua_tointeger(L, -2) > n) {
                    v.otherKeys = true;
                }
                lua_pop(L, 1);
            }
            std::sort(v.fields.begin(), v.fields.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            break;
        }
        [[fallthrough]];
    default:
        v.kind = SettingValue::Other;
        v.text = luaL_typename(L, -1);
    }
    return v;
}

std::string SettingValue::kindName() const
{
    switch (kind) {
    case Nil: return "nil";
    case Boolean: return "a boolean";
    case Number: return "a number";
    case Text: return "a string";
    case Table: return "a table";
    default: return "a " + text;
    }
}

bool Sandbox::readSettings(const std::string& text, std::vector<Setting>& settings)
{
    if (!runChunk(text)) return false;
    lua_State* L = state->L;
    lua_Integer left = SettingItems;   // a table that holds itself is read this far
    lua_getfield(L, LUA_REGISTRYINDEX, SettingLines);
    lua_getfield(L, LUA_REGISTRYINDEX, SettingValues);
    lua_pushnil(L);
    while (lua_next(L, -3)) {
        Setting setting;
        lua_pushvalue(L, -2);
        setting.name = lua_tostring(L, -1);
        lua_pop(L, 1);
        setting.line = (int)lua_tointeger(L, -1);
        lua_pop(L, 1);
        lua_pushvalue(L, -1);
        lua_rawget(L, -3);
        setting.value = settingValue(L, 0, left);
        lua_pop(L, 1);
        if (setting.value.kind != SettingValue::Nil) settings.push_back(setting);
    }
    lua_settop(L, 0);
    std::sort(settings.begin(), settings.end(), [](const Setting& a, const Setting& b) { return a.line < b.line; });
    return true;
}

// ---- the run

static const char* internedName(const std::string& name)
{
    static std::set<std::string> names;
    return names.insert(name).first->c_str();
}

Sandbox::Sandbox(const std::string& name, Purpose purpose) : state(new State(name))
{
    state->file = internedName(name);
    lua_State* L = lua_newstate(cappedAlloc, state);
    if (!L) {
        failure = name + ": no memory for the interpreter";
        return;
    }
    *static_cast<State**>(lua_getextraspace(L)) = state;
    openLibraries(L);
    if (purpose == Scene) {
        openPipelineCalls(L);
        guardSceneGlobals(L);
    } else {
        recordSettingLines(L);
    }
    lua_sethook(L, countInstructions, LUA_MASKCOUNT, HookPeriod);
    state->L = L;
    state->capped = true;
}

Sandbox::~Sandbox()
{
    if (state->L) lua_close(state->L);
    delete state;
}

void Sandbox::newFrame()
{
    state->instructions = state->vertices = state->pixels = state->drawn = 0;
}

// A run's error has been placed by placeError; one of loading has not.
void Sandbox::fail(int status, bool placed)
{
    lua_State* L = state->L;
    const char* text = lua_tostring(L, -1);
    std::string memory = "out of memory: a scene script may use " +
                         std::to_string(ScriptBudget::MemoryBytes >> 20) + " MB";
    // An error while placing an error is memory running out in the handler.
    bool outOfMemory = status == LUA_ERRMEM || state->memorySpent || (status == LUA_ERRERR && state->refusedAt);
    if (outOfMemory)
        failure = positioned(state->name, memory.c_str(), state->refusedAt);
    else if (placed && text && status != LUA_ERRERR)
        failure = text;
    else
        failure = positioned(state->name, text ? text : "error object is not a string", 0);
    lua_settop(L, 0);
}

bool Sandbox::call(int arguments)
{
    lua_State* L = state->L;
    int base = lua_gettop(L) - arguments;
    lua_pushcfunction(L, placeError);
    lua_insert(L, base);
    int status = lua_pcall(L, arguments, 0, base);
    if (status != LUA_OK) {
        fail(status, true);
        return false;
    }
    lua_settop(L, 0);
    return true;
}

// The text must be a script: not a compiled chunk, no zero bytes, and of
// a size a scene has.
static std::string textProblem(const std::string& name, const std::string& text)
{
    if (text.size() > (size_t)ScriptBudget::TextBytes)
        return name + ":1: the script is larger than 4 MB; a scene script is a short text";
    if (!text.empty() && text[0] == '\x1b') return name + ":1: a compiled Lua chunk, not a script's text";
    size_t zero = text.find('\0');
    if (zero == std::string::npos) return "";
    long line = 1 + std::count(text.begin(), text.begin() + zero, '\n');
    return name + ":" + std::to_string(line) + ": a zero byte: this is not a text file";
}

bool Sandbox::runChunk(const std::string& text)
{
    if (!state->L) return false;
    failure = textProblem(state->name, text);
    if (!failure.empty()) return false;
    newFrame();
    int status = luaL_loadbufferx(state->L, text.data(), text.size(), ChunkId, "t");
    if (status != LUA_OK) {
        fail(status, false);
        return false;
    }
    return call(0);
}

bool Sandbox::animated()
{
    lua_State* L = state->L;
    int type = sceneGlobal(L, "draw");
    lua_pop(L, 1);
    if (type == LUA_TNIL || type == LUA_TFUNCTION) return type == LUA_TFUNCTION;
    failure = state->name + ": draw must be a function, not a " + lua_typename(L, type);
    return false;
}

int Sandbox::frames()
{
    lua_State* L = state->L;
    int whole = 0;
    sceneGlobal(L, "frames");
    lua_Integer n = lua_tointegerx(L, -1, &whole);
    bool absent = lua_isnil(L, -1);
    lua_pop(L, 1);
    if (absent) return 1;
    return whole && n >= 1 && n <= MaxScriptFrames ? (int)n : 1;
}

bool Sandbox::drawFrame(int frame)
{
    lua_State* L = state->L;
    newFrame();
    sceneGlobal(L, "draw");
    lua_pushinteger(L, frame);
    return call(1);
}
