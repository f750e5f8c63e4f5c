// The screen drawn with OpenGL: every virtual pixel is one GL point of
// PixelSize x PixelSize screen pixels, every grid line one GL line.
#include <GL/glut.h>

#include "screen.h"
#include "shell.h"

void setpixel(int x, int y, float r, float g, float b)
{
    glColor3f(r, g, b);
    glBegin(GL_POINTS);
    glVertex2i(x, y);
    glEnd();
}

static void line(float x0, float y0, float x1, float y1)
{
    glBegin(GL_LINES);
    glVertex2f(x0, y0);
    glVertex2f(x1, y1);
    glEnd();
}

// Lines run half a pixel off the pixel centres, from -0.5 to VirtWidth + 0.5
// across and VirtHeight + 0.5 up.
void DrawPixelGrid()
{
    glColor3f(0, 0, 0);
    for (float x = -0.5f; x <= VirtWidth + 1; x += 1.0f) line(x, -0.5f, x, VirtHeight + 0.5f);
    for (float y = -0.5f; y <= VirtHeight + 1; y += 1.0f) line(-0.5f, y, VirtWidth + 0.5f, y);
}

void ScreenClear()
{
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

void ScreenSwap()
{
    glutSwapBuffers();
}

void ScreenPointSize(float size)
{
    glPointSize(size);
}

void ScreenRedisplay()
{
    glutPostRedisplay();
}

void ScreenProject(int w, int h, float vw, float vh)
{
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.5, vw, -0.5, vh, -1.0, 1.0);
}

void ScreenReadRow(int y, int width, unsigned char* rgb)
{
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, y, width, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}
