// The test scenes, in increasing order of what they exercise: points, flat
// and shaded triangles, modelling transforms, perspective, depth testing in
// an animation, and texturing in animations.
#include "scenario.h"

#include <initializer_list>

#include "libImage.h"
#include "mygl.h"
#include "shell.h"
#include "user_scene.h"

// Most scenes use the triangle (0, 0, 0), (0.5, 0, 0), (0.5, 0.5, 0).
static const float Corner[3][3] = {{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0.5f, 0}};
static const float BlueGreenRed[3][3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
static const float RedGreenBlue[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// One block over the three corners, each with its own colour.
static void colouredCorners(int type, const float (*colours)[3])
{
    myBegin(type);
    for (int i = 0; i < 3; i++) {
        myColor(colours[i][0], colours[i][1], colours[i][2]);
        myVertex(Corner[i][0], Corner[i][1], Corner[i][2]);
    }
    myEnd();
}

// A triangle in the current colour.
static void triangle(const float (*corners)[3])
{
    myBegin(TRIANGLES);
    for (int i = 0; i < 3; i++) myVertex(corners[i][0], corners[i][1], corners[i][2]);
    myEnd();
}

void scenario_A()
{
    myLoadIdentity();
    colouredCorners(POINTS, BlueGreenRed);
}

// Points are neither depth-tested nor depth-written, so the corner points
// replace the red triangle's pixels; the blue triangle reaches past the
// left edge of the grid.
void scenario_B()
{
    static const float PastLeftEdge[3][3] = {{-0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}, {-1.5f, 0, 0}};
    myLoadIdentity();
    myColor(1, 0, 0);
    triangle(Corner);
    colouredCorners(POINTS, BlueGreenRed);
    myColor(0, 0, 1);
    triangle(PastLeftEdge);
}

void scenario_C()
{
    myLoadIdentity();
    colouredCorners(TRIANGLES, BlueGreenRed);
}

// The second triangle is scaled by 2, turned a quarter about z and moved
// down by 1: it lands on (0, -1), (0, 0) and (-1, 0).
void scenario_D()
{
    scenario_C();
    myTranslate(0, -1, 0);
    myRotate(90, 0, 0, 1);
    myScale(2, 2, 2);
    colouredCorners(TRIANGLES, RedGreenBlue);
}

void scenario_E()
{
    myLoadIdentity();
    myFrustum(-0.5f, 0.5f, -0.5f, 0.5f, 1, 10);
    myLookAt(1, 0, 1, 0, 0, 0, 0, 1, 0);
    colouredCorners(TRIANGLES, RedGreenBlue);
}

bool isAnimation(char letter)
{
    return letter >= 'f' && letter <= 'h';
}

// The user's scene drew as many frames as its last display did.
int frameCount(char letter)
{
    if (letter == 's') return userScene() ? userScene()->frames() : 1;
    return isAnimation(letter) ? AnimationFrames : 1;
}

void beginAnimationFrame(int frame, int frames)
{
    frameBegins(frame, frames);
    FrameClear();
    if (Grid) FrameGrid();
    initZbuffer();
    myLoadIdentity();
}

// Swings from 0 up to 20 degrees and back to 1.
static float swingAngle(int frame)
{
    return (float)(frame <= 20 ? frame : AnimationFrames - frame);
}

// A green triangle piercing a red square; the depth test decides which is
// seen where.
void scenario_F()
{
    static const float Green[3][3] = {{-1, 1, 1}, {1, 1, 1}, {0, -1, -1}};
    static const float SquareLow[3][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}};
    static const float SquareHigh[3][3] = {{-1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    for (int n = 0; n < AnimationFrames; n++) {
        beginAnimationFrame(n + 1, AnimationFrames);
        myRotate(swingAngle(n), 1, 1, 1);
        myColor(0, 1, 0);
        triangle(Green);
        myScale(0.5f, 0.5f, 0.5f);
        myColor(1, 0, 0);
        triangle(SquareLow);
        triangle(SquareHigh);
        FrameSwap();
    }
}

// A square of two triangles with the texture upright: t = 0 along its top.
static void texturedSquare()
{
    static const float Lower[3][4] = {{0, 1, -1, -1}, {1, 1, 1, -1}, {1, 0, 1, 1}};
    static const float Upper[3][4] = {{0, 1, -1, -1}, {1, 0, 1, 1}, {0, 0, -1, 1}};
    for (const auto* half : {Lower, Upper}) {
        myBegin(TRIANGLES);
        for (int i = 0; i < 3; i++) {
            myTexCoord(half[i][0], half[i][1]);
            myVertex(half[i][2], half[i][3], 0);
        }
        myEnd();
    }
}

// The textured square in perspective, turning. The texture is bound every
// frame (it is read from disk only the first time) and unbound at the end.
static void texturedAnimation(const char* textureFile)
{
    for (int n = 0; n < AnimationFrames; n++) {
        beginAnimationFrame(n + 1, AnimationFrames);
        myFrustum(-0.5f, 0.5f, -0.5f, 0.5f, 1, 10);
        myLookAt(2, 0, 2, 0, 0, 0, 0, 1, 0);
        myRotate(swingAngle(n), 1, 1, 1);
        myBindTexture(textureFile);
        texturedSquare();
        FrameSwap();
    }
    CurrTex = nullptr;
}

void scenario_G()
{
    texturedAnimation("clocktower.ppm");
}

void scenario_H()
{
    texturedAnimation("brick.ppm");
}

void scenario_I() {}

void drawBuiltinScene(char letter)
{
    switch (letter) {
    case 'a': scenario_A(); break;
    case 'b': scenario_B(); break;
    case 'c': scenario_C(); break;
    case 'd': scenario_D(); break;
    case 'e': scenario_E(); break;
    case 'f': scenario_F(); break;
    case 'g': scenario_G(); break;
    case 'h': scenario_H(); break;
    case 'i': scenario_I(); break;
    default: break;
    }
}
