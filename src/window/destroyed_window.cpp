// The end of the process when another client destroys its window (xdotool
// windowclose). freeglut answers the window manager's close request but
// ignores DestroyNotify, so without this the process would wait forever for
// events of a window that is gone. It ends as 'q' ends it, with status 0.
#include "destroyed_window.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlibint.h>

#include <cstdlib>

static Window OurWindow = None;
static bool WindowGone = false;
static Bool (*convertDestroyNotify)(Display*, XEvent*, xEvent*) = nullptr;
static XErrorHandler reportXError = nullptr;

static void exitNormally(int)
{
    exit(0);
}

// Xlib calls this for each DestroyNotify it reads off the connection, with
// the connection locked and in the middle of GLUT's event handling; so the
// exit waits for GLUT's next timer check. While GLUT closes down (after the
// window manager's close request) there are no timers to be had.
static Bool noticeDestroyNotify(Display* display, XEvent* event, xEvent* wire)
{
    Bool queued = convertDestroyNotify(display, event, wire);
    if (event->xdestroywindow.window == OurWindow && !event->xany.send_event) {
        WindowGone = true;
        if (glutGet(GLUT_INIT_STATE)) glutTimerFunc(0, exitNormally, 0);
    }
    return queued;
}

// Drawing into a window that is gone, in the rest of an animation or when
// GLUT closes it on the way out, fails; that is no reason to end otherwise.
// The server sends DestroyNotify before the errors of later requests.
static int ignoreXErrorsOnceGone(Display* display, XErrorEvent* error)
{
    return WindowGone ? 0 : reportXError(display, error);
}

void exitWhenWindowDestroyed()
{
    Display* display = glXGetCurrentDisplay();
    OurWindow = glXGetCurrentDrawable();
    convertDestroyNotify = XESetWireToEvent(display, DestroyNotify, noticeDestroyNotify);
    reportXError = XSetErrorHandler(ignoreXErrorsOnceGone);
}
