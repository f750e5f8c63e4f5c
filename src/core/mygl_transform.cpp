// Modelling, viewing and projection transforms. Modelling transforms
// multiply on the right of the modelview matrix, so the one called last acts
// first on the vertices; look-at and frustum replace their matrix outright.
#include "libMath.h"
#include "mygl.h"

static void postMultiplyModelview(const Matrix m)
{
    Matrix product;
    tmMultMat(product, ModelviewMatrix, m);
    tmCopy(ModelviewMatrix, product);
}

void myTranslate(float tx, float ty, float tz)
{
    const float column[3] = {tx, ty, tz};
    Matrix t;
    tmIden(t);
    tmPutcol(column, t, 3);
    postMultiplyModelview(t);
}

// The axis is used as given; a non-unit axis also scales and shears.
void myRotate(float angle, float ax, float ay, float az)
{
    float theta = (float)(angle * 3.1415927 / 180.0);
    float axis[3] = {ax, ay, az};
    Matrix r;
    tmRotkth(r, axis, theta);
    postMultiplyModelview(r);
}

void myScale(float sx, float sy, float sz)
{
    Matrix s;
    tmIden(s);
    s[0][0] = sx;
    s[1][1] = sy;
    s[2][2] = sz;
    postMultiplyModelview(s);
}

void myMultMatrix(const Matrix m)
{
    postMultiplyModelview(m);
}

// Builds the eye frame i, j, k (k points from the reference point to the
// eye, so the camera looks down -k) and maps world to eye space: first move
// the eye to the origin, then rotate the frame onto the axes. The rotation's
// inverse is its transpose, whose rows are i, j and k.
void myLookAt(float ex, float ey, float ez, float cx, float cy, float cz,
              float vx, float vy, float vz)
{
    float eye[3] = {ex, ey, ez}, ref[3] = {cx, cy, cz}, up[3] = {vx, vy, vz};
    float i[3], j[3], k[3];
    vSub(k, eye, ref);
    vNorm(k);
    vXprod(i, up, k);
    vNorm(i);
    vXprod(j, k, i);

    Matrix rot, invRot, invTrans;
    tmIden(rot);
    tmPutcol(i, rot, 0);
    tmPutcol(j, rot, 1);
    tmPutcol(k, rot, 2);
    tmTranspose(invRot, rot);
    tmIden(invTrans);
    invTrans[0][3] = -ex;
    invTrans[1][3] = -ey;
    invTrans[2][3] = -ez;
    tmMultMat(ModelviewMatrix, invRot, invTrans);
}

// The perspective frustum: eye-space z = -nr maps to depth -1, z = -fr to
// +1, and the clip w is -z, so the division by w makes the picture shrink
// with distance.
void myFrustum(float left, float right, float bot, float top, float nr, float fr)
{
    float A = (right + left) / (right - left);
    float B = (top + bot) / (top - bot);
    float C = -(fr + nr) / (fr - nr);
    float D = (fr * (-2) * nr) / (fr - nr);
    float E = (nr + nr) / (right - left);
    float F = (nr + nr) / (top - bot);

    Matrix& p = ProjectionMatrix;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) p[r][c] = 0.0f;
    p[0][0] = E;
    p[0][2] = A;
    p[1][1] = F;
    p[1][2] = B;
    p[2][2] = C;
    p[2][3] = D;
    p[3][2] = -1.0f;
}
