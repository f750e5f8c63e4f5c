// The page's exercise: the shell as the exercise sets it up, the goal's
// compared frames from its pack, the checker's comparison of the editor's
// script with them, and the goal's and the difference pictures.
#ifndef EXERCISE_PAGE_H
#define EXERCISE_PAGE_H

// The shell as the page starts it, before any key: an exercise's keys are
// pressed on it.
void rememberStartUpShell();

class SceneScript;
// The editor's script as the page draws it: an answer to a stage exercise
// is drawn over the test scene the pictures show.
void drawAnswersWith(SceneScript& script);

#endif
