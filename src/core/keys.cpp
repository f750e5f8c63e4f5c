// The key table and what each key does. Keys are looked up here and nowhere
// else; the help text keeps the window's own order and wording.
#include "keys.h"

#include <cstdlib>
#include <cstring>

#include "messages.h"
#include "shell.h"
#include "user_scene.h"
#include "workbench.h"

// Other files see the flag only through the const reference below, which always shows its current
// value, so setWorkbench is the one way to change it.
static bool WorkbenchOn = false;
const bool& Workbench = WorkbenchOn;

void setWorkbench(bool on)
{
    WorkbenchOn = on;
}

namespace {

// A new scene is shown whole.
void wholeFrame()
{
    if (WorkbenchTools* tools = workbenchTools()) tools->wholeFrame();
}

// One table row serves all eight scene letters, so the key itself tells which scene to show.
void chooseScene(unsigned char key)
{
    setScene((char)key);
    message("scenario '%c'\n", key);
    wholeFrame();
}

// The scene the user brought, taken afresh (its file read again).
void showUserScene(unsigned char key)
{
    UserScene* scene = userScene();
    // With no scene brought by the user, the key does nothing and prints nothing.
    if (!scene) return;
    // The reload comes before the name is read for the message below.
    scene->reload();
    setScene((char)key);
    message("scene '%s'\n", scene->name().c_str());
    wholeFrame();
}

// Every handler takes the key because the table stores one function type; those that serve a
// single key leave it unnamed.
void toggleGrid(unsigned char) { Grid = !Grid; }

void realPixels(unsigned char)
{
    // Unlike the two handlers below, which leave the grid setting alone, this one also turns the
    // grid off.
    Grid = 0;
    setPixelSize(1);
}

void smallerPixels(unsigned char)
{
    // At the smallest size the key has no effect; setPixelSize is not called at all.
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

// The workbench keys reach the tools only in the workbench, where a front
// end has installed them.
template <typename Move>
void onTools(Move move)
{
    // When no tools are installed the move is dropped, so the handlers below need no null check of
    // their own.
    if (WorkbenchTools* tools = workbenchTools()) move(*tools);
}

void nextBlock(unsigned char) { onTools([](WorkbenchTools& t) { t.stepBlocks(1); }); }
void previousBlock(unsigned char) { onTools([](WorkbenchTools& t) { t.stepBlocks(-1); }); }
void nextTest(unsigned char) { onTools([](WorkbenchTools& t) { t.stepTests(1); }); }
void previousTest(unsigned char) { onTools([](WorkbenchTools& t) { t.stepTests(-1); }); }
void showWholeFrame(unsigned char) { onTools([](WorkbenchTools& t) { t.stepToWholeFrame(); }); }
void depthView(unsigned char) { onTools([](WorkbenchTools& t) { t.toggleDepthView(); }); }
void differenceView(unsigned char) { onTools([](WorkbenchTools& t) { t.toggleDifferenceView(); }); }

// The order of the rows is the order of the help and usage lines. Each key may stand in one row
// only, as the lookup takes the first match. A workbench row needs a help line, because
// printWorkbenchHelp prints it without a null check; other rows may have null, as 't' does.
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
    {"]", "]", "next block", "]    step to the end of the next block\n", true, false, nextBlock},
    {"[", "[", "previous block", "[    step back to the end of the previous block\n", true, false,
     previousBlock},
    {"=", "=", "next pixel test", "=    step one pixel test further in the block\n", true, false,
     nextTest},
    {"-", "-", "previous pixel test", "-    step one pixel test back\n", true, false, previousTest},
    {"0", "0", "whole frame", "0    show the whole frame again\n", true, false, showWholeFrame},
    {"z", "z", "depth view", "z    depth view on and off\n", true, false, depthView},
    {"v", "v", "differs from pixelpipe", "v    where the scene's stages differ from pixelpipe's, on and off\n", true,
     false, differenceView},
    {"s", "s", "the scene script", "s    shows the scene script again, read afresh\n", true, true, showUserScene},
};

bool reachable(const KeyCommand& c, bool workbench)
{
    return workbench || !c.workbenchOnly;
}

// Usage lines list the keys that lead to a picture: all but 'q'.
bool listed(const KeyCommand& c, bool workbench)
{
    // The row is recognised by its handler, not its letter, so quitting stays unlisted even if its
    // key changes.
    return reachable(c, workbench) && c.run != quit;
}

}  // namespace

const KeyCommand* commandOf(unsigned char key, bool workbench)
{
    // strchr also finds the terminating zero of a string, so without this test key 0 would match
    // the first row and count as a scene key.
    if (key == '\0') return nullptr;
    for (const KeyCommand& c : Commands)
        if (reachable(c, workbench) && strchr(c.keys, key)) return &c;
    return nullptr;
}

const KeyCommand* commandOf(unsigned char key)
{
    // The answer follows the flag at the time of the call: 'z' is null until setWorkbench(true).
    return commandOf(key, Workbench);
}

bool isStepKey(unsigned char key)
{
    // Looked up with the workbench keys included, so the answer does not depend on whether the
    // workbench is on.
    const KeyCommand* c = commandOf(key, true);
    return c && c->workbenchOnly && !c->choosesScene;   // all of them but 's'
}

// Only the first key of a row is tested, which is enough while each step key has a row of its own.
std::string stepKeyNames()
{
    std::string names;
    for (const KeyCommand& c : Commands)
        if (isStepKey((unsigned char)c.keys[0])) names += (names.empty() ? "" : " ") + std::string(c.name);
    return names;
}

bool isCommandKey(unsigned char key)
{
    return commandOf(key) != nullptr;
}

// Nothing is run; the keys are only looked up. From 'a', the keys "b.c" give 'c': '.' is a command
// but chooses no scene. An 's' counts only while the workbench is on, and if no key chooses a
// scene the starting one is returned.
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
        // The separator depends on the text so far, not on the row's position, so skipped rows
        // leave no stray commas.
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

// The workbench keys are left out even when the workbench is on; printWorkbenchHelp prints those.
void printHelp()
{
    message("Keybindings:\n");
    for (const KeyCommand& c : Commands)
        if (!c.workbenchOnly && c.helpLine) message("%s", c.helpLine);
}

void printWorkbenchHelp()
{
    // The title says step keys, but the rows are chosen by workbenchOnly, so 's' is printed here
    // although isStepKey refuses it.
    message("Step keys:\n");
    for (const KeyCommand& c : Commands)
        if (c.workbenchOnly) message("%s", c.helpLine);
}
