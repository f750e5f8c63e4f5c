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

// Draws what the pack needs, each scene in its shell. The fields of a
// stage exercise's first test scene stand at the top, as another
// exercise's; "stage" and "scenes" follow.
std::string packExercise(const Exercise& exercise, ExerciseCheck& check);

// A frame's pixels as the pack holds them: six hex digits a pixel drawn,
// "------" one not, row by row from the bottom.
std::string packedPixels(const CapturedFrame& frame);

// Back into `frame`, whose grid is set: false unless `pixels` holds one
// entry of packedPixels' for each of its pixels.
bool unpackPixels(const std::string& pixels, CapturedFrame& frame);

#endif
