// Vector and matrix arithmetic beneath the pipeline. Stateless, no checks:
// a zero vector normalises to not-a-number components, as in any such library.
#include "libMath.h"

#include <cmath>

void vSub(float* ans, const float* a, const float* b)
{
    for (int d = 0; d < 3; d++) ans[d] = a[d] - b[d];
}

void vAdd(float* ans, const float* a, const float* b)
{
    for (int d = 0; d < 3; d++) ans[d] = a[d] + b[d];
}

float vSize(const float* v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

void vNorm(float* v)
{
    float s = 1.0f / std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    v[0] *= s;
    v[1] *= s;
    v[2] *= s;
}

void vXprod(float* v, const float* a, const float* b)
{
    v[0] = a[1] * b[2] - b[1] * a[2];
    v[1] = -a[0] * b[2] + b[0] * a[2];
    v[2] = a[0] * b[1] - b[0] * a[1];
}

void vXprodnorm(float* v, const float* a, const float* b)
{
    vXprod(v, a, b);
    vNorm(v);
}

void vCopy(float* a, const float* b)
{
    for (int d = 0; d < 4; d++) a[d] = b[d];
}

void tmIden(Matrix m)
{
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) m[i][j] = (i == j) ? 1.0f : 0.0f;
}

void tmMultVec(float* a, const Matrix m, const float* v)
{
    for (int i = 0; i < 4; i++) {
        float sum = 0.0f;
        for (int j = 0; j < 4; j++) sum += m[i][j] * v[j];
        a[i] = sum;
    }
}

void tmMultMat(Matrix ans, const Matrix a, const Matrix b)
{
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            float sum = 0.0f;
            for (int n = 0; n < 4; n++) sum += a[i][n] * b[n][j];
            ans[i][j] = sum;
        }
}

void tmCopy(Matrix b, const Matrix a)
{
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) b[i][j] = a[i][j];
}

void tmTranspose(Matrix tpmat, const Matrix mat)
{
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) tpmat[i][j] = mat[j][i];
}

void tmPutcol(const float* v, Matrix m, int col)
{
    for (int n = 0; n < 3; n++) m[n][col] = v[n];
}

// Rodrigues' formula, R = c I + s [k]x + (1 - c) k k^T, with the axis used
// as given: a non-unit axis also scales and shears, and that matrix is what
// the pipeline applies.
void tmRotkth(Matrix mat, const float* k, float th)
{
    float c = (float)std::cos((double)th);
    float s = (float)std::sin((double)th);
    float v = 1.0f - c;
    float kx = k[0], ky = k[1], kz = k[2];

    tmIden(mat);
    mat[0][0] = kx * kx * v + c;
    mat[0][1] = kx * ky * v - kz * s;
    mat[0][2] = kx * kz * v + ky * s;
    mat[1][0] = kx * ky * v + kz * s;
    mat[1][1] = ky * ky * v + c;
    mat[1][2] = ky * kz * v - kx * s;
    mat[2][0] = kx * kz * v - ky * s;
    mat[2][1] = ky * kz * v + kx * s;
    mat[2][2] = kz * kz * v + c;
}
