// Block mistakes as the script makes them. A warning is said once per line
// and kind in a display, so a loop or the frames of an animation repeat
// none.
#include "script_warnings.h"

#include "messages.h"
#include "mygl.h"
#include "sandbox.h"

namespace {

enum Kind { Unended, Nested, Stray, NotOneTriangle, Overfull, NoTexture };

std::string vertexCount(long long n)
{
    return std::to_string(n) + (n == 1 ? " vertex" : " vertices");
}

}  // namespace

void ScriptWarnings::warn(int line, int kind, const std::string& what)
{
    // A call on no line of the script is a test scene's, drawn under an
    // answer's stage: its mistakes are the exercise's, not the answer's.
    if (line <= 0 || !said.insert({line, kind}).second) return;
    message("%s:%d: warning: %s\n", name.c_str(), line, what.c_str());
}

// myBegin restarts the vertex list: the open block's vertices are lost.
void ScriptWarnings::begun(int line)
{
    if (inBlock)
        warn(line, Nested, "myBegin inside the block begun at line " + std::to_string(begunAt) + ": its " +
                               vertexCount(vertices) + " not drawn (end it with myEnd first)");
    inBlock = anyBlock = true;
    begunAt = line;
    vertices = 0;
}

// Outside a block a vertex joins the last block's list, drawn only if a
// stray myEnd draws that block again.
void ScriptWarnings::vertex(lua_State* L)
{
    vertices++;
    if (inBlock) return;
    std::string where = anyBlock ? "after the end of the block begun at line " + std::to_string(begunAt)
                                 : "before any myBegin";
    warn(Sandbox::scriptLine(L), Stray, "myVertex outside a block (" + where + "): not drawn as part of one");
}

// The pipeline draws one triangle a block, from its first three vertices.
void ScriptWarnings::ended(int type)
{
    // A myEnd outside a block draws the last block again, as the pipeline
    // means it to: a budget test and a copy of a block may rely on it.
    if (!inBlock) return;
    if (type == TRIANGLES && vertices < 3) {
        warn(begunAt, NotOneTriangle,
             "a TRIANGLES block of " + vertexCount(vertices) + ": a triangle needs 3, nothing drawn");
    } else if (type == TRIANGLES && vertices > 3) {
        warn(begunAt, NotOneTriangle,
             "a TRIANGLES block of " + vertexCount(vertices) +
                 ": a block draws one triangle, from its first 3 vertices; begin a block for each triangle");
    } else if (vertices > MAXVERTS) {
        warn(begunAt, Overfull,
             "a block of " + vertexCount(vertices) + ": it holds " + std::to_string(MAXVERTS) + ", " +
                 std::to_string(vertices - MAXVERTS) + " not drawn");
    }
    inBlock = false;
}

// After the reader's own line, which names neither the file nor the folders.
void ScriptWarnings::textureBound(lua_State* L, const char* name, bool found)
{
    boundTextures.insert(name);
    if (found) return;
    missingTextures.insert(name);
    std::string folders;
    for (size_t i = 0; i < textureFolders.size(); i++)
        folders += std::string(i == 0 ? "" : i + 1 == textureFolders.size() ? " and " : ", ") + "'" +
                   textureFolders[i] + "'";
    std::string where = textureFolders.size() == 1 ? "not found in " + folders : "found in none of " + folders;
    warn(Sandbox::scriptLine(L), NoTexture,
         "texture '" + std::string(name) + "' " + where + "; vertex colours show instead");
}

void ScriptWarnings::frameEnds()
{
    if (inBlock) warn(begunAt, Unended, "myBegin without myEnd: " + vertexCount(vertices) + " not drawn");
    inBlock = false;
}
