// The mistakes that the pipeline draws past without a word: a myBegin never
// ended, a myBegin inside a block, a myVertex outside one, a triangle block
// that is not one triangle's three vertices, a block beyond its 50
// vertices, a texture found in none of the folders. Each is one warning line
// "NAME:LINE: warning: ...", with the script's other messages; the display
// draws exactly what it would draw without the checks.
#ifndef SCRIPT_WARNINGS_H
#define SCRIPT_WARNINGS_H

#include <set>
#include <string>
#include <utility>
#include <vector>

struct lua_State;

class ScriptWarnings {
public:
    explicit ScriptWarnings(const std::string& scriptName) : name(scriptName) {}

    // The pipeline calls, as the script makes them: myBegin on `line`;
    // for the others `L` tells the line, looked up only where a warning
    // needs it.
    void begun(int line);
    void vertex(lua_State* L);
    // A myEnd that draws the block of `type` (POINTS or TRIANGLES).
    void ended(int type);
    // A myBindTexture of `name`, which the pipeline found or did not.
    void textureBound(lua_State* L, const char* name, bool found);
    // The chunk or a frame of draw(frame) ran to its end.
    void frameEnds();

    // The folders textures are looked for in, as messages name them.
    std::vector<std::string> textureFolders;
    // The texture names the display bound, and those it found nowhere.
    std::set<std::string> boundTextures, missingTextures;

private:
    void warn(int line, int kind, const std::string& what);

    std::string name;
    bool inBlock = false;
    bool anyBlock = false;
    int begunAt = 0;      // the line of the block's myBegin
    long long vertices = 0;   // myVertex calls since the block's myBegin
    std::set<std::pair<int, int>> said;   // (line, kind): once a display
};

#endif
