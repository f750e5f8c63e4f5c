// The key table and what each key does. Keys are looked up here and nowhere
// else; the help text keeps the window's own order and wording.
#include "keys.h"

#include <cstdlib>
#include <cstring>

#include "messages.h"
#include "screen.h"
#include "shell.h"
#include "stepping.h"
#include "user_scene.h"

bool Workbench = false;

namespace {

const int MinPixelSize = 1;
const int MaxPixelSize = 40;

void chooseScene(unsigned char key)
{
    CurrScenario = (char)key;
    message("scenario '%c'\n", key);
    wholeFrame();
}

// The scene the user brought, taken afresh (its file read again).
void showUserScene(unsigned char key)
{
    UserScene* scene = userScene();
    if (!scene) return;
    scene->reload();
    CurrScenario = (char)key;
    message("scene '%s'\n", scene->name().c_str());
    wholeFrame();
}

void toggleGrid(unsigned char) { Grid = !Grid; }

void realPixels(unsigned char)
{
    Grid = 0;
    setPixelSize(1);
}

void smallerPixels(unsigned char)
{
    if (PixelSize > MinPixelSize) setPixelSize(PixelSize - 1);
}

void largerPixels(unsigned char)
{
    if (PixelSize < MaxPixelSize) setPixelSize(PixelSize + 1);
}

void help(unsigned char) { printHelp(); }
void quit(unsigned char) { exit(0); }

void togglePerspective(unsigned char)
{
    PCTexMap = !PCTexMap;
    message("perspective correct texture mapping %s\n", PCTexMap ? "ON" : "OFF");
}

void step(unsigned char key) { stepKey((char)key); }

const KeyCommand Commands[] = {
    {"abcdefgh", "a-h", "scenes", "a-h  displays the given scenario\n", false, true, chooseScene},
    {"H", "H", "list the keys", "H    help: lists keybindings\n", false, false, help},
    {"q", "q", "quit", "q    quit\n", false, false, quit},
    {".", ".", "grid", ".    toggles pixel grid on and off\n", false, false, toggleGrid},
    {"/", "/", "pixel size 1", "/    sets virtual pixel size to one, i.e., makes them real pixels\n", false, false,
     realPixels},
    {"<", "<", "smaller pixels", "<    decrease the virtual pixel size\n", false, false, smallerPixels},
    {">", ">", "larger pixels", ">    increase the virtual pixel size\n", false, false, largerPixels},
    {"t", "t", "perspective-correct texturing", nullptr, false, false, togglePerspective},
    {"]", "]", "next block", "]    step to the end of the next block\n", true, false, step},
    {"[", "[", "previous block", "[    step back to the end of the previous block\n", true, false, step},
    {"=", "=", "next pixel test", "=    step one pixel test further in the block\n", true, false, step},
    {"-", "-", "previous pixel test", "-    step one pixel test back\n", true, false, step},
    {"0", "0", "whole frame", "0    show the whole frame again\n", true, false, step},
    {"z", "z", "depth view", "z    depth view on and off\n", true, false, step},
    {"s", "s", "the scene script", "s    shows the scene script again, read afresh\n", true, true, showUserScene},
};

bool reachable(const KeyCommand& c, bool workbench)
{
    return workbench || !c.workbenchOnly;
}

// Usage lines list the keys that lead to a picture: all but 'q'.
bool listed(const KeyCommand& c, bool workbench)
{
    return reachable(c, workbench) && c.run != quit;
}

}  // namespace

const KeyCommand* commandOf(unsigned char key, bool workbench)
{
    if (key == '\0') return nullptr;
    for (const KeyCommand& c : Commands)
        if (reachable(c, workbench) && strchr(c.keys, key)) return &c;
    return nullptr;
}

const KeyCommand* commandOf(unsigned char key)
{
    return commandOf(key, Workbench);
}

bool isStepKey(unsigned char key)
{
    const KeyCommand* c = commandOf(key, true);
    return c && c->run == step;
}

bool isCommandKey(unsigned char key)
{
    return commandOf(key) != nullptr;
}

char sceneAfter(const std::string& keys, char scene)
{
    for (unsigned char key : keys) {
        const KeyCommand* c = commandOf(key);
        if (c && c->choosesScene) scene = (char)key;
    }
    return scene;
}

std::string keyDescriptions(bool workbench)
{
    std::string text;
    for (const KeyCommand& c : Commands) {
        if (!listed(c, workbench)) continue;
        text += (text.empty() ? "" : ", ") + std::string(c.name) + " " + c.does;
    }
    return text;
}

std::string keyNames(bool workbench)
{
    std::string text;
    for (const KeyCommand& c : Commands)
        if (listed(c, workbench)) text += (text.empty() ? "" : " ") + std::string(c.name);
    return text;
}

void printHelp()
{
    message("Keybindings:\n");
    for (const KeyCommand& c : Commands)
        if (!c.workbenchOnly && c.helpLine) message("%s", c.helpLine);
}

void printWorkbenchHelp()
{
    message("Step keys:\n");
    for (const KeyCommand& c : Commands)
        if (c.workbenchOnly) message("%s", c.helpLine);
}

void keyCallback(unsigned char key, int /*x*/, int /*y*/)
{
    if (const KeyCommand* c = commandOf(key)) c->run(key);
    ScreenRedisplay();
}
