// The keys the shell takes, in one table: the key dispatch, the help text
// that 'H' prints, the front ends' key checks and usage lines are all read
// from it.
#ifndef KEYS_H
#define KEYS_H

#include <string>

struct KeyCommand {
    const char* keys;       // the keys that run it
    const char* name;       // those keys as usage lines name them, e.g. "a-h"
    const char* does;       // what it does, in a few words
    const char* helpLine;   // the line 'H' prints, or null for none
    bool workbenchOnly;     // only in the workbench (see Workbench)
    bool choosesScene;      // the key is the letter of the scene it shows
    void (*run)(unsigned char key);
};

// Whether the workbench keys work: in the snapshot program and the page
// always, in the window when it is started with an option that asks for
// them. Started without arguments the window takes only the other keys.
extern const bool& Workbench;
void setWorkbench(bool on);

// The command `key` runs, or null if the key does nothing: here, or with
// the workbench keys or without them.
const KeyCommand* commandOf(unsigned char key);
const KeyCommand* commandOf(unsigned char key, bool workbench);

// Whether `key` does something here ('q' included).
bool isCommandKey(unsigned char key);

// Whether `key` steps through a frame or shows its depth (] [ = - 0 z):
// the keys that leave less than the whole frame on the screen.
bool isStepKey(unsigned char key);

// The step keys' names, as messages list them: "] [ = - 0 z ...".
std::string stepKeyNames();

// The scene shown once `keys` are pressed from `scene`.
char sceneAfter(const std::string& keys, char scene);

// The keys but 'q', as usage lines list them: "a-h scenes, H list the
// keys, ...", and just their names: "a-h H . / ...". `workbench` includes
// the workbench keys.
std::string keyDescriptions(bool workbench);
std::string keyNames(bool workbench);

// The key table, as the 'H' key prints it.
void printHelp();

// The workbench keys under a title line, one line each, in the form of the
// help lines.
void printWorkbenchHelp();

#endif
