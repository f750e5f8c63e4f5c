// The window's exercise: --exercise DIR with --scene ANSWER.lua opens the
// window as the exercise sets it up, prints the check's line at every
// display of the answer, and the key x shows in turn the goal, the
// difference picture and the answer again. Without --exercise nothing of
// this exists: the window's keys are the key table's alone.
#ifndef EXERCISE_OPTION_H
#define EXERCISE_OPTION_H

#include <string>

// Reads the exercise; a bad one ends the program with its line and
// status 2. Sets the window size the exercise asks for.
void useExercise(const std::string& folder);

// Whether --exercise was given.
bool exerciseInUse();

// Once the window exists: the exercise's keys, then the window's
// callbacks for the display and the keyboard.
void startExercise();

#endif
