/*
 * Explains two kinds of slip in a scene script. An undefined LINES would reach a call as nil, its
 * name lost, so each missing primitive is made a global holding its own name, which
 * refuseMissingPrimitive can recognise and report. A misspelt call is handled after it has failed,
 * from the message alone: withSuggestion cuts the name out and looks for the nearest pipeline call
 * by edit distance.
 */
#include "friendly_errors.h"

#include <lua.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "sandbox.h"

namespace {

const char* const MissingPrimitives[] = {"LINES",          "LINE_STRIP",   "LINE_LOOP", "TRIANGLE_STRIP",
                                         "TRIANGLE_FAN",   "QUADS",        "QUAD_STRIP", "POLYGON"};

// Letters to insert, delete or change to turn one name into the other,
// ignoring case.
size_t editDistance(const std::string& a, const std::string& b)
{
    // One row of the usual table is enough: row[j] is the distance from the letters of `a` so far
    // to the first j of `b`, and `diagonal` saves the value just overwritten. "myColour" to
    // "myColor" gives 1.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); j++) row[j] = j;
    for (size_t i = 1; i <= a.size(); i++) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); j++) {
            size_t above = row[j];
            bool same = tolower((unsigned char)a[i - 1]) == tolower((unsigned char)b[j - 1]);
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The pipeline call nearest `name`, if it is near enough to be a slip.
std::string nearestCall(const std::string& name)
{
    std::string best;
    size_t bestDistance = 3;   // more than two slips is another name
    for (const luaL_Reg* call = pipelineCalls(); call->name; call++) {
        size_t distance = editDistance(name, call->name);
        // Strictly less, so the earlier call in the list wins a tie.
        if (distance < bestDistance) {
            best = call->name;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

void openMissingPrimitives(lua_State* L)
{
    for (const char* name : MissingPrimitives) {
        lua_pushstring(L, name);
        lua_setglobal(L, name);
    }
}

void refuseMissingPrimitive(lua_State* L, int index)
{
    // Numbers must leave here, as lua_tostring would turn one into a string in place.
    if (lua_type(L, index) != LUA_TSTRING) return;
    const char* given = lua_tostring(L, index);
    for (const char* name : MissingPrimitives)
        if (strcmp(given, name) == 0) luaL_error(L, "%s is not a primitive of this pipeline: POINTS or TRIANGLES", name);
}

std::string withSuggestion(const std::string& failure)
{
    const std::string call = "attempt to call a nil value (global '";
    size_t at = failure.rfind(call);
    if (at == std::string::npos || failure.size() < 2 || failure.compare(failure.size() - 2, 2, "')") != 0)
        return failure;
    std::string name = failure.substr(at + call.size(), failure.size() - 2 - at - call.size());
    std::string nearest = nearestCall(name);
    // An equal name is a pipeline call that is nil here; suggesting it again would not help.
    if (nearest.empty() || nearest == name) return failure;
    return failure + ": did you mean " + nearest + "?";
}
