// Start-up: opens the window, registers the shell's callbacks and hands
// control to GLUT's event loop. The process ends through the 'q' key, or
// when its window is destroyed.
#include <GL/glut.h>

#include <fcntl.h>
#include <unistd.h>

#include "destroyed_window.h"
#include "shell.h"

// GLUT calls an idle callback whenever its event queue is empty, in a busy
// loop; this one unregisters itself at once, so a waiting window costs no CPU.
static void idleCallback()
{
    glutIdleFunc(nullptr);
}

// A standard stream closed at start-up would leave its number free for the
// X connection, and console text would be written into the X protocol
// stream. Each closed one is opened on /dev/null instead (open() takes the
// lowest free number), so what cannot be shown is lost and nothing else.
static void openClosedStandardStreams()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++)
        if (fcntl(fd, F_GETFD) < 0 && open("/dev/null", O_RDWR) < 0) return;
}

int main(int argc, char** argv)
{
    openClosedStandardStreams();
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
    glutInitWindowSize(RealWidth, RealHeight);
    glutCreateWindow("Assignment 2  Quorvane Jan 2006");
    exitWhenWindowDestroyed();
    glutReshapeFunc(myReshape);
    glutDisplayFunc(displayCallback);
    glutKeyboardFunc(keyCallback);
    glutIdleFunc(idleCallback);
    init();
    glutMainLoop();
    return 0;
}
