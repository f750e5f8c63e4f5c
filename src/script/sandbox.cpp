// The interpreter a scene script runs in (its library: sandbox_library.cpp).
// Memory is capped by the allocator, instructions are counted by a hook,
// and pipeline and library work by the calls that do it, per frame and per
// display; a clock read by the same hook is the last resort. None of the
// budgets can be caught: once one is spent, the hook raises again at every
// instruction and every catching call passes the error on, until the run
// has unwound to the sandbox's own protected call.
#include "sandbox.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <lua.hpp>
#include <set>

#include "messages.h"
#include "quoted.h"
#include "scene_script.h"
#include "stage_calls.h"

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

// The time the display's thread has worked, in milliseconds: its CPU time
// where the system keeps one (so a machine busy with other work does not
// end a display that keeps within its budgets), else the monotonic clock
// (the page's). Either bounds what a front end waits for the display.
static long long workedMilliseconds()
{
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

static long long monotonicMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// The last reading of workedMilliseconds(), and of the monotonic clock with
// it. A thread works no faster than the clock runs, so until as much time
// has passed as was left to a deadline, the worked time (a system call to
// read) cannot have reached it, and the monotonic clock (read without one)
// is enough to tell. One millisecond each way for the readings' rounding.
struct ClockReading {
    long long worked = 0, at = 0;
    void take()
    {
        worked = workedMilliseconds();
        at = monotonicMilliseconds();
    }
    bool mayHaveReached(long long deadline) const { return worked + monotonicMilliseconds() - at + 2 >= deadline; }
};

// What a frame or a display has used.
struct Use {
    long long instructions = 0, vertices = 0, pixels = 0, drawn = 0;
};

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
    char spent[128] = "";        // what was spent, and where
    int spentAt = 0;
    int period = HookPeriod;     // instructions until the hook runs again
    size_t stringHeader = 0;     // bytes of a string's object besides its text
    size_t lastString = 0;       // the size of the last string made
    Use frame, display;
    int frameMilliseconds = 0, displayMilliseconds = 0;
    long long frameDeadline = 0, displayDeadline = 0;   // in workedMilliseconds()
    ClockReading clock;
};

static Sandbox::State& stateOf(lua_State* L)
{
    return **static_cast<Sandbox::State**>(lua_getextraspace(L));
}

static void countInstructions(lua_State* L, lua_Debug*);

// The hook runs after `period` more instructions.
static void setPeriod(Sandbox::State& s, int period)
{
    s.period = period;
    lua_sethook(s.L, countInstructions, LUA_MASKCOUNT, period);
}

// ---- budgets

// A long string made is work done inside one instruction (a concatenation,
// string.rep, s:upper()); past a budget the hook is asked to run at the next
// instruction, as an allocator must not raise errors itself. Only long
// strings count: each is made afresh, where a short one may be found
// interned, depending on when the collector last ran, and their lengths are
// the same in every build, where the sizes of Lua's other objects depend on
// the size of a pointer.
static void chargeString(Sandbox::State& s, size_t size)
{
    const size_t longest = 40;   // Lua's longest short string
    if (size < s.stringHeader + longest + 2) return;
    long long work = (long long)((size - s.stringHeader - 1) / ScriptBudget::BytesPerInstruction);
    s.frame.instructions += work;
    s.display.instructions += work;
    bool over = s.frame.instructions > ScriptBudget::Instructions ||
                s.display.instructions > ScriptBudget::DisplayInstructions;
    if (over && s.L && s.period != 1) setPeriod(s, 1);
}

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
    if (!block && oldSize == LUA_TSTRING) {
        s->lastString = newSize;
        chargeString(*s, newSize);
    }
    return grown;
}

[[noreturn]] void Sandbox::endRun(lua_State* L)
{
    Sandbox::State& s = stateOf(L);
    if (s.exhausted) lua_pushstring(L, s.spent);
    else lua_pushliteral(L, "not enough memory");
    lua_error(L);
    abort();   // lua_error does not return
}

// Ends the run with `text`, placed on the line the script stands on now:
// the pcall or load that sees the error later is not where it was spent.
[[noreturn]] static void spendText(lua_State* L, const char* text)
{
    Sandbox::State& s = stateOf(L);
    s.exhausted = true;
    s.spentAt = Sandbox::scriptLine(L);
    snprintf(s.spent, sizeof s.spent, "%s", text);
    setPeriod(s, 1);   // raise again at every instruction while it unwinds
    Sandbox::endRun(L);
}

// Lua errors unwind with longjmp: no C++ object may be alive here.
[[noreturn]] static void spend(lua_State* L, const char* of, long long budget, const char* what)
{
    char text[128];
    snprintf(text, sizeof text, "the %s budget of %lld %s is spent", of, budget, what);
    spendText(L, text);
}

// Adds `n` to a count of the frame and of the display; raises once either
// is over its budget.
static void count(lua_State* L, long long Use::*field, long long n, long long frameBudget,
                  long long displayBudget, const char* what)
{
    Sandbox::State& s = stateOf(L);
    if (s.exhausted) Sandbox::endRun(L);
    // Saturating: a charge may be as absurd as the argument that asked for it.
    n = std::min(std::max(n, 0LL), displayBudget + 1);
    s.frame.*field += n;
    // A scene's own stages run a call for each tested pixel, in every frame
    // of an animation: their instructions count in the frame only.
    if (!(field == &Use::instructions && insideStage())) s.display.*field += n;
    if (s.frame.*field > frameBudget) spend(L, "frame's", frameBudget, what);
    if (s.display.*field > displayBudget) spend(L, "display's", displayBudget, what);
}

// A function with this many values in its `...` is passed on by ever
// longer calls (each copies them all inside one instruction).
static void checkExtraArguments(lua_State* L)
{
    lua_Debug ar;
    if (!lua_getstack(L, 0, &ar) || !lua_getlocal(L, &ar, -ScriptBudget::ExtraArguments)) return;
    lua_pop(L, 1);
    char text[128];
    snprintf(text, sizeof text, "more than %d values passed to '...'; pass a table instead",
             ScriptBudget::ExtraArguments);
    spendText(L, text);
}

static void checkClock(lua_State* L)
{
    Sandbox::State& s = stateOf(L);
    if (!s.clock.mayHaveReached(std::min(s.frameDeadline, s.displayDeadline))) return;
    s.clock.take();
    long long now = s.clock.worked;
    if (now < s.frameDeadline && now < s.displayDeadline) return;
    bool frame = now >= s.frameDeadline;
    char text[128];
    snprintf(text, sizeof text, "the %s has worked for %d ms, the most a scene script's %s may take",
             frame ? "frame" : "display", frame ? s.frameMilliseconds : s.displayMilliseconds,
             frame ? "frame" : "display");
    spendText(L, text);
}

static void countInstructions(lua_State* L, lua_Debug*)
{
    Sandbox::State& s = stateOf(L);
    if (s.exhausted) Sandbox::endRun(L);
    int ran = s.period;
    if (s.period != HookPeriod) setPeriod(s, HookPeriod);
    count(L, &Use::instructions, ran, ScriptBudget::Instructions, ScriptBudget::DisplayInstructions,
          "Lua instructions");
    checkExtraArguments(L);
    checkClock(L);
}

void Sandbox::chargeWork(lua_State* L, long long instructions)
{
    count(L, &Use::instructions, instructions, ScriptBudget::Instructions, ScriptBudget::DisplayInstructions,
          "Lua instructions");
}

void Sandbox::countVertices(lua_State* L, long long n)
{
    count(L, &Use::vertices, n, ScriptBudget::Vertices, ScriptBudget::DisplayVertices, "vertices");
}

void Sandbox::countTestedPixels(lua_State* L, long long n)
{
    count(L, &Use::pixels, n, ScriptBudget::TestedPixels, ScriptBudget::DisplayTestedPixels, "tested pixels");
}

void Sandbox::countDrawnPixels(lua_State* L, long long n)
{
    count(L, &Use::drawn, n, ScriptBudget::DrawnPixels, ScriptBudget::DisplayDrawnPixels, "drawn pixels");
}

bool Sandbox::mustEnd(lua_State* L, int status)
{
    Sandbox::State& s = stateOf(L);
    if (status == LUA_ERRMEM) s.memorySpent = true;
    return s.exhausted || s.memorySpent;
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

bool Sandbox::isScriptChunk(const char* chunkName)
{
    return strncmp(chunkName, ChunkId, strlen(ChunkId)) == 0 ||
           strncmp(chunkName, ChunkShort, strlen(ChunkShort)) == 0;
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
        if (lua_type(L, 3) != LUA_TNUMBER || !whole || n < 1 || n > AnimationFrames)
            return luaL_error(L, "frames must be a whole number from 1 to %d, not %s", AnimationFrames,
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

// rawset, except that draw and frames set in the globals are checked as
// an assignment is, on the line that sets them.
static int checkedRawset(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_checkany(L, 2);
    luaL_checkany(L, 3);
    lua_settop(L, 3);
    lua_pushglobaltable(L);
    bool globals = lua_rawequal(L, 1, -1);
    lua_pop(L, 1);
    if (globals) assignGlobal(L);
    else lua_rawset(L, 1);
    lua_settop(L, 1);
    return 1;
}

static void guardSceneGlobals(lua_State* L)
{
    watchGlobals(L, SceneGlobals, assignGlobal);
    lua_register(L, "rawset", checkedRawset);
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

// What Lua allocates for a string besides its text and the ending zero,
// found by making one: a long string is one block of the header and text.
static size_t stringHeader(lua_State* L)
{
    const char text[64] = {};
    lua_pushlstring(L, text, sizeof text);
    lua_pop(L, 1);
    return stateOf(L).lastString - sizeof text - 1;
}

Sandbox::Sandbox(const std::string& name, int frameMilliseconds, int displayMilliseconds, Purpose purpose)
    : state(new State(name))
{
    state->file = internedName(name);
    state->frameMilliseconds = frameMilliseconds;
    state->displayMilliseconds = displayMilliseconds;
    state->clock.take();
    state->displayDeadline = state->clock.worked + displayMilliseconds;
    state->frameDeadline = state->displayDeadline;
    lua_State* L = lua_newstate(cappedAlloc, state);
    if (!L) {
        failure = name + ": no memory for the interpreter";
        return;
    }
    *static_cast<State**>(lua_getextraspace(L)) = state;
    state->stringHeader = stringHeader(L);
    openSandboxLibrary(L);
    if (purpose == Scene) {
        openPipelineCalls(L);
        guardSceneGlobals(L);
    } else {
        recordSettingLines(L);
    }
    state->L = L;
    setPeriod(*state, HookPeriod);
    state->capped = true;
    state->display = state->frame = Use();   // setting up is not the script's work
}

Sandbox::~Sandbox()
{
    if (state->L) lua_close(state->L);
    delete state;
}

void Sandbox::newFrame()
{
    state->frame = Use();
    state->clock.take();
    state->frameDeadline = state->clock.worked + state->frameMilliseconds;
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
    if (state->exhausted)
        failure = positioned(state->name, state->spent, state->spentAt);
    else if (outOfMemory)
        failure = positioned(state->name, memory.c_str(), state->refusedAt);
    else if (placed && text && status != LUA_ERRERR)
        failure = text;
    else
        failure = positioned(state->name, text ? text : "error object is not a string", 0);
    lua_settop(L, 0);
}

std::string Sandbox::error() const
{
    return oneLine(failure);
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

bool Sandbox::runNamedChunk(const std::string& text, const std::string& chunkName)
{
    if (!state->L) return false;
    failure = textProblem(chunkName, text);
    if (!failure.empty()) return false;
    newFrame();
    std::string id = "=" + chunkName;
    int status = luaL_loadbufferx(state->L, text.data(), text.size(), id.c_str(), "t");
    if (status != LUA_OK) {
        fail(status, false);
        return false;
    }
    return call(0);
}

bool Sandbox::runCall(int (*function)(lua_State*), long long argument)
{
    if (!state->L) return false;
    newFrame();
    lua_pushcfunction(state->L, function);
    lua_pushinteger(state->L, (lua_Integer)argument);
    return call(1);
}

void Sandbox::allowOnlyStage(int stage)
{
    if (state->L) ::allowOnlyStage(state->L, (Stage)stage);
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
    return whole && n >= 1 && n <= AnimationFrames ? (int)n : 1;
}

bool Sandbox::drawFrame(int frame)
{
    lua_State* L = state->L;
    newFrame();
    sceneGlobal(L, "draw");
    lua_pushinteger(L, frame);
    return call(1);
}
