// An exercise packed for the page as one JSON object: the task, the start
// script, the settings, and the goal's compared frames (every pixel's
// colour, and where reveal allows it the goal's verdict at each pixel it
// reaches). The goal's script is not in it, nor any line of it.
#ifndef EXERCISE_PACK_H
#define EXERCISE_PACK_H

#include <string>

#include "answer_check.h"
#include "exercise.h"
#include "exercise_check.h"
#include "packed_pixels.h"

// Draws what the pack needs, each scene in its shell. The fields of a
// stage exercise's first test scene stand at the top, as another
// exercise's; "stage" and "scenes" follow.
std::string packExercise(const Exercise& exercise, ExerciseCheck& check);

#endif
