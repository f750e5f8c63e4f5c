// One display of a scene script: a fresh interpreter, the chunk, then the
// frames of draw(frame) if it defines one. The texture binding and the
// texture mode a script chose end with its display, as the built-in
// animations unbind their texture.
#include "scene_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "call_source.h"
#include "friendly_errors.h"
#include "libImage.h"
#include "messages.h"
#include "mygl.h"
#include "sandbox.h"
#include "scenario.h"
#include "shell.h"
#include "stage_calls.h"

// What a script file may start with and the language's own file loader
// skips: a UTF-8 byte-order mark, then a first line starting with '#' (as
// "#!/usr/bin/env lua"), whose line break stays so that every other line
// keeps its number.
static std::string withoutFileHeader(const std::string& text)
{
    static const std::string byteOrderMark = "\xEF\xBB\xBF";
    size_t start = text.compare(0, byteOrderMark.size(), byteOrderMark) == 0 ? byteOrderMark.size() : 0;
    if (start < text.size() && text[start] == '#') start = std::min(text.find('\n', start), text.size());
    return text.substr(start);
}

void SceneScript::setText(const std::string& name, const std::string& scriptText)
{
    scriptName = name;
    text = withoutFileHeader(scriptText);
    unreadable.clear();
}

void SceneScript::setUnreadable(const std::string& name, const std::string& problem)
{
    scriptName = name;
    text.clear();
    unreadable = problem;
}

// Every display starts from the pipeline's state at start-up: no colour,
// texture coordinate, texture or vertices left by what was shown before, so
// a script draws the same picture wherever and after whatever it runs. The
// display options the keys set (texture mode, pixel size, grid) stay.
static void startUpState()
{
    myColor(0.0f, 0.0f, 0.0f);
    myTexCoord(0.0f, 0.0f);
    CurrTex = nullptr;
    Vlist = VLIST();
}

namespace {

// A folder's identity, so that one reached by two names is searched once.
struct FolderId {
    dev_t device;
    ino_t inode;
    bool operator==(const FolderId& o) const { return device == o.device && inode == o.inode; }
};

bool folderId(int folder, FolderId& id)
{
    struct stat info;
    if (fstatat(folder, ".", &info, 0) != 0) return false;
    id = {info.st_dev, info.st_ino};
    return true;
}

// The script's folders, searched after the texture folder for the time of
// one display; a folder that cannot be opened, or is one already searched,
// is left out.
class TextureSearch {
public:
    explicit TextureSearch(const std::vector<std::string>& folders)
    {
        FolderId id;
        std::vector<FolderId> seen;
        names.push_back(textureFolderName());
        if (folderId(textureFolder(), id)) seen.push_back(id);
        for (const std::string& folder : folders) {
            int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0) continue;
            if (!folderId(fd, id) || std::find(seen.begin(), seen.end(), id) != seen.end()) {
                close(fd);
                continue;
            }
            seen.push_back(id);
            opened.push_back(fd);
            names.push_back(folder);
        }
        setMoreTextureFolders(opened);
    }
    ~TextureSearch()
    {
        setMoreTextureFolders({});
        for (int fd : opened) close(fd);
    }
    TextureSearch(const TextureSearch&) = delete;
    TextureSearch& operator=(const TextureSearch&) = delete;

    std::vector<std::string> names;   // every folder searched, the texture folder first

private:
    std::vector<int> opened;
};

}  // namespace

// The chunk starts on identity matrices, as every animation frame does.
static std::string runIn(Sandbox& sandbox, const std::string& text, int& frames, const std::string& chunkName = "")
{
    myLoadIdentity();
    bool ran = chunkName.empty() ? sandbox.runChunk(text) : sandbox.runNamedChunk(text, chunkName);
    if (ran) sandbox.warnings().frameEnds();
    if (!ran || !sandbox.animated()) return withSuggestion(sandbox.error());
    frames = sandbox.frames();
    for (int frame = 1; frame <= frames; frame++) {
        beginAnimationFrame(frame, frames);
        if (!sandbox.drawFrame(frame)) break;
        sandbox.warnings().frameEnds();
        FrameSwap();
    }
    return withSuggestion(sandbox.error());
}

void SceneScript::answerOver(Stage answered, const TestScene& over)
{
    answers = true;
    stage = answered;
    scene = over;
}

// The answer defines its stage, drawing nothing; then the test scene is
// drawn with it, a built-in one as the shell draws it.
std::string SceneScript::runOverScene(Sandbox& sandbox)
{
    sandbox.allowOnlyStage((int)stage);
    bool defined;
    {
        AnswerDefinition defining;
        defined = sandbox.runChunk(text);
    }
    if (!defined) return withSuggestion(sandbox.error());
    if (sandbox.animated() || sandbox.frames() != 1)
        return scriptName + ": an answer to this exercise defines stage." + shapeOf(stage).name +
               " only, not draw(frame) or frames; the exercise's scenes draw";
    if (!sandbox.error().empty()) return sandbox.error();
    if (!scene.letter) return runIn(sandbox, scene.text, framesDrawn, scene.name);
    myLoadIdentity();
    framesDrawn = frameCount(scene.letter);
    sandbox.runCall(drawBuiltinWithStages, scene.letter);
    return withSuggestion(sandbox.error());
}

std::string SceneScript::run()
{
    TextureSearch search(textureFolders);
    Sandbox sandbox(scriptName, ScriptBudget::FrameMilliseconds, ScriptBudget::DisplayMilliseconds);
    sandbox.warnings().textureFolders = search.names;
    std::string failure = answers ? runOverScene(sandbox) : runIn(sandbox, text, framesDrawn);
    bound = sandbox.warnings().boundTextures;
    missing = sandbox.warnings().missingTextures;
    return failure;
}

void SceneScript::draw()
{
    framesDrawn = 1;
    bool perspective = PCTexMap;
    startUpState();
    error = unreadable.empty() ? run() : unreadable;
    CurrTex = nullptr;
    PCTexMap = perspective;
    CallSource = SourceLine();
    if (!error.empty() && printErrors) message("%s\n", error.c_str());
}
