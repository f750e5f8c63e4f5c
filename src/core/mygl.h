// The software pipeline's immediate-mode interface: state, vertex list,
// vertex transform, point and triangle rendering, depth buffer, and the
// operations that build the modelview and projection matrices.
#ifndef MYGL_H
#define MYGL_H

#include "call_source.h"
#include "libDefs.h"
#include "stages.h"

const int MAXPIX = 1000;     // edge of the depth buffer
const int MAXVERTS = 50;     // vertices one block can hold
const float ClearDepth = 1.0e37f;   // the depth buffer's value where nothing is

const int POINTS = 0;        // primitive type codes, as in OpenGL
const int TRIANGLES = 4;

struct VLIST {
    int mode;                     // primitive type of the current block
    float v[MAXVERTS][4];         // object-space positions (x, y, z, 1)
    float vt[MAXVERTS][4];        // [0], [1]: virtual-pixel x and y
    float vz[MAXVERTS];           // depth after the perspective division
    float vw[MAXVERTS];           // clip-space w before the division
    float vc[MAXVERTS][4];        // clip-space x, y, z, w (before the division)
    float col[MAXVERTS][4];       // colour r, g, b
    float texst[MAXVERTS][2];     // texture coordinates s, t
    int n;                        // vertices stored in the current block
    SourceLine begun;             // where the block's myBegin came from
    SourceLine from[MAXVERTS];    // where each vertex's myVertex came from
    bool placedByStage;           // the scene's viewport stage placed vt[i] ...
    StageDecision placed[MAXVERTS];   // ... so, for each vertex

    VLIST();
    void transform();
    void render_points();
    void render_triangle();
};

extern FVEC CurrColor;
extern float CurrTexCoord[2];
extern Matrix ModelviewMatrix;
extern Matrix ProjectionMatrix;
extern VLIST Vlist;
extern float Zbuf[MAXPIX][MAXPIX];   // indexed Zbuf[x][y]
// Pixels of triangle boxes tested so far: pipeline work a caller can budget.
extern long long TestedPixels;

void myLoadIdentity();
void myBegin(int type);
void myColor(float r, float g, float b);
void myTexCoord(float s, float t);
void myVertex(float x, float y, float z);
void myEnd();
void initZbuffer();

// Rasteriser helpers: the pixel box of Vlist's first three vertices, and the
// edge function through (x0, y0), (x1, y1) scaled to be 1 at (x2, y2).
void bbox(int* x_min, int* y_min, int* x_max, int* y_max);
void iline(float x0, float y0, float x1, float y1, float x2, float y2,
           float* aa, float* bb, float* cc);

// A point's column or row for its virtual coordinate plus 0.5: truncates
// toward zero like a cast, but maps values no int can hold (huge, infinite,
// not-a-number) to -1, which SetPixel reports as off-screen.
int pixelCoord(float f);

void myTranslate(float tx, float ty, float tz);
void myRotate(float angle, float ax, float ay, float az);   // degrees
void myScale(float sx, float sy, float sz);
void myMultMatrix(const Matrix m);
void myLookAt(float ex, float ey, float ez, float cx, float cy, float cz,
              float vx, float vy, float vz);
void myFrustum(float left, float right, float bot, float top, float nr, float fr);

#endif
