// pairs and next in a fixed order. Lua seeds its string hashes from the
// clock and from addresses, and hashes a table or function key by its
// address, so its own traversal order changes from run to run; Debian's
// shared liblua cannot be given a seed. A scene script's picture must not
// change, so its pairs and next visit numbers in ascending order, then
// strings in byte order, then false and true; a key that is a table or a
// function has no such order and is refused.
//
// pairs takes a snapshot of the keys, sorted once (charged as n log n
// instructions), and visits those still present; keys added meanwhile are
// not visited, as Lua leaves that undefined. next finds the smallest key
// after the one given, walking the whole table each time.
#include <lua.hpp>

#include <algorithm>
#include <cstring>

#include "sandbox.h"

namespace {

// One key of the snapshot; strings stay alive in the snapshot table.
struct Key {
    int rank;   // 0 numbers, 1 strings, 2 booleans
    lua_Number number;
    lua_Integer integer;
    bool isInteger;
    const char* text;
    size_t length;
    int slot;   // its place in the snapshot table
};

const char* const Unordered =
    "pairs and next visit keys in a fixed order, and a %s key has none; key the table by numbers or strings";

Key keyAt(lua_State* L, int index)
{
    Key k{};
    switch (lua_type(L, index)) {
    case LUA_TNUMBER:
        k.rank = 0;
        k.isInteger = lua_isinteger(L, index);
        if (k.isInteger) k.integer = lua_tointeger(L, index);
        else k.number = lua_tonumber(L, index);
        break;
    case LUA_TSTRING:
        k.rank = 1;
        k.text = lua_tolstring(L, index, &k.length);
        break;
    case LUA_TBOOLEAN:
        k.rank = 2;
        k.integer = lua_toboolean(L, index);
        break;
    default:
        luaL_error(L, Unordered, luaL_typename(L, index));
    }
    return k;
}

// An integer key against a float one: a float key is never whole (Lua
// turns whole floats into integers), so the two are never equal, and
// converting the integer keeps the order.
bool numberBefore(const Key& a, const Key& b)
{
    if (a.isInteger && b.isInteger) return a.integer < b.integer;
    lua_Number x = a.isInteger ? (lua_Number)a.integer : a.number;
    lua_Number y = b.isInteger ? (lua_Number)b.integer : b.number;
    return x < y;
}

bool before(const Key& a, const Key& b)
{
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.rank == 0) return numberBefore(a, b);
    if (a.rank == 2) return a.integer < b.integer;
    int c = memcmp(a.text, b.text, std::min(a.length, b.length));
    return c != 0 ? c < 0 : a.length < b.length;
}

// The iterator of pairs: upvalue 1 the sorted keys, upvalue 2 the place of
// the last one given. Arguments: the table, the previous key (unused).
// A script may call the iterator itself, with anything.
int nextInSnapshot(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_Integer place = lua_tointeger(L, lua_upvalueindex(2));
    for (;;) {
        place++;
        if (lua_rawgeti(L, lua_upvalueindex(1), place) == LUA_TNIL) return 1;   /* nil: the end */
        lua_pushvalue(L, -1);
        if (lua_rawget(L, 1) != LUA_TNIL) break;   /* key, value */
        lua_pop(L, 2);   // removed since the snapshot
    }
    lua_pushinteger(L, place);
    lua_replace(L, lua_upvalueindex(2));
    return 2;
}

// Sorts the snapshot table at `keys` (1 ... n) in place.
void sortSnapshot(lua_State* L, int keys, lua_Integer n)
{
    auto* order = static_cast<Key*>(lua_newuserdatauv(L, sizeof(Key) * (size_t)(n > 0 ? n : 1), 0));
    for (lua_Integer i = 1; i <= n; i++) {
        lua_rawgeti(L, keys, i);
        order[i - 1] = keyAt(L, -1);
        order[i - 1].slot = (int)i;
        lua_pop(L, 1);   // the string stays alive in the snapshot
    }
    std::sort(order, order + n, before);
    lua_createtable(L, (int)n, 0);   /* keys, order, sorted */
    for (lua_Integer i = 0; i < n; i++) {
        lua_rawgeti(L, keys, order[i].slot);
        lua_rawseti(L, -2, i + 1);
    }
    lua_replace(L, keys);
    lua_pop(L, 1);
}

int pairs(lua_State* L)
{
    luaL_checkany(L, 1);
    if (luaL_getmetafield(L, 1, "__pairs") != LUA_TNIL) {   // as Lua's pairs: __pairs decides
        lua_pushvalue(L, 1);
        lua_call(L, 1, 3);
        return 3;
    }
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_newtable(L);   /* t, keys */
    lua_Integer n = 0;
    lua_pushnil(L);
    while (lua_next(L, 1)) {
        lua_pop(L, 1);
        keyAt(L, -1);   // refuses a key without an order before any is visited
        lua_pushvalue(L, -1);
        lua_rawseti(L, 2, ++n);
        Sandbox::chargeWork(L, 1);
    }
    for (lua_Integer k = n; k > 1; k /= 2) Sandbox::chargeWork(L, n);
    sortSnapshot(L, 2, n);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, nextInSnapshot, 2);
    lua_pushvalue(L, 1);
    lua_pushnil(L);
    return 3;
}

// next(t [, key]): the smallest key after `key` (or the smallest of all).
int next(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_settop(L, 2);
    bool fromStart = lua_isnil(L, 2);
    Key after = fromStart ? Key{} : keyAt(L, 2);
    Key best{};
    bool found = false;
    lua_pushnil(L);   /* t, key, best */
    lua_pushnil(L);   /* t, key, best, walking */
    while (lua_next(L, 1)) {
        lua_pop(L, 1);
        Sandbox::chargeWork(L, 1);
        Key k = keyAt(L, -1);
        if ((fromStart || before(after, k)) && (!found || before(k, best))) {
            lua_pushvalue(L, -1);
            lua_replace(L, 3);
            best = keyAt(L, 3);
            found = true;
        }
    }
    if (!found) {
        lua_pushnil(L);
        return 1;
    }
    lua_pushvalue(L, 3);
    lua_rawget(L, 1);
    return 2;
}

}  // namespace

void openFixedOrder(lua_State* L)
{
    lua_register(L, "pairs", pairs);
    lua_register(L, "next", next);
}
