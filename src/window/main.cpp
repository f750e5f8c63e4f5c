// Start-up: opens the window, registers the shell's callbacks and hands
// control to GLUT's event loop. The process ends through the 'q' key, or
// when its window is destroyed.
#include <GL/glut.h>

#include "destroyed_window.h"
#include "exercise_option.h"
#include "history.h"
#include "scene_watch.h"
#include "shell.h"
#include "standard_streams.h"
#include "window_options.h"

// GLUT calls an idle callback whenever its event queue is empty, in a busy
// loop; this one unregisters itself at once, so a waiting window costs no CPU.
static void idleCallback()
{
    glutIdleFunc(nullptr);
}

static void mouseCallback(int button, int state, int x, int y)
{
    if (button == GLUT_LEFT_BUTTON && state == GLUT_DOWN) clickCallback(x, y);
}

int main(int argc, char** argv)
{
    openClosedStandardStreams();
    ignoreBrokenPipes();
    printLineByLine();
    answerHelp(argc, argv);
    requireDisplay(argc, argv);
    glutInit(&argc, argv);
    takeWindowOptions(argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
    glutInitWindowSize(RealWidth, RealHeight);
    glutCreateWindow("Assignment 2  Quorvane Jan 2006");
    exitWhenWindowDestroyed();
    glutReshapeFunc(myReshape);
    glutDisplayFunc(displayCallback);
    glutKeyboardFunc(keyCallback);
    glutMouseFunc(mouseCallback);
    glutIdleFunc(idleCallback);
    init();
    startExercise();
    watchSceneFile();
    glutMainLoop();
    return 0;
}
