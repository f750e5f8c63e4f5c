// Vectors, matrices and the rotation about an axis.
#include <gtest/gtest.h>

#include <cmath>

#include "libMath.h"

// Reads three floats and leaves any fourth alone, so tests that care about v[3] check it
// themselves. The tolerance is absolute.
static void expectVec3Near(const float* v, float x, float y, float z, float tol = 1e-6f)
{
    EXPECT_NEAR(v[0], x, tol);
    EXPECT_NEAR(v[1], y, tol);
    EXPECT_NEAR(v[2], z, tol);
}

// Fixes w at 1 so that a translation column takes effect; out needs room for four floats.
static void apply(float* out, const Matrix m, float x, float y, float z)
{
    float v[4] = {x, y, z, 1};
    tmMultVec(out, m, v);
}

TEST(Vector, ArithmeticUsesThreeComponents)
{
    float a[4] = {1, 2, 3, 40}, b[4] = {0.5f, -1, 2, 50};
    // The preset 7 shows whether a fourth component was written: a four-wide sum would leave 90
    // there, a four-wide difference -10.
    float sum[4] = {0, 0, 0, 7}, diff[4] = {0, 0, 0, 7};
    vAdd(sum, a, b);
    vSub(diff, a, b);
    expectVec3Near(sum, 1.5f, 1, 5);
    expectVec3Near(diff, 0.5f, 3, 1);
    EXPECT_EQ(sum[3], 7);
    EXPECT_EQ(diff[3], 7);
    float v[3] = {3, 4, 12};
    // sqrt(9 + 16 + 144) = 13.
    EXPECT_FLOAT_EQ(vSize(v), 13);
}

TEST(Vector, NormLeavesFourthComponentAndCopyCopiesIt)
{
    float v[4] = {3, 0, 4, 9};
    vNorm(v);
    // The length is 5, from 3, 0 and 4; had the 9 been counted it would be sqrt(106).
    expectVec3Near(v, 0.6f, 0, 0.8f);
    EXPECT_EQ(v[3], 9);
    float copy[4] = {};
    vCopy(copy, v);
    for (int d = 0; d < 4; d++) EXPECT_EQ(copy[d], v[d]);
}

TEST(Vector, NormOfZeroVectorGivesNotANumber)
{
    float v[4] = {0, 0, 0, 1};
    vNorm(v);
    EXPECT_TRUE(std::isnan(v[0]) && std::isnan(v[1]) && std::isnan(v[2]));
}

TEST(Vector, CrossProductIsRightHanded)
{
    float x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3];
    vXprod(z, x, y);
    expectVec3Near(z, 0, 0, 1);
    float a[3] = {2, 0, 0}, b[3] = {0, 0, 3}, n[3];
    vXprodnorm(n, a, b);
    // The raw product is (0, -6, 0), which normalises to (0, -1, 0); swapped operands would flip
    // the sign.
    expectVec3Near(n, 0, -1, 0);
}

TEST(Matrix, ProductAppliesRightOperandFirst)
{
    Matrix translate, scale, ts;
    tmIden(translate);
    translate[0][3] = 10;
    tmIden(scale);
    scale[0][0] = 2;
    tmMultMat(ts, translate, scale);
    float out[4];
    // With the operands the other way round the point would end at 2 * (1 + 10) = 22.
    apply(out, ts, 1, 0, 0);
    expectVec3Near(out, 12, 0, 0);   // scaled to 2, then moved to 12
    EXPECT_EQ(out[3], 1);
}

TEST(Matrix, TransposeCopyAndPutcol)
{
    Matrix m, t, c;
    // Fills m with 0 to 15, all distinct, so a swapped or repeated index cannot go unnoticed.
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) m[i][j] = (float)(4 * i + j);
    tmTranspose(t, m);
    tmCopy(c, m);
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            EXPECT_EQ(t[i][j], m[j][i]);
            EXPECT_EQ(c[i][j], m[i][j]);
        }
    float col[4] = {-1, -2, -3, -4};
    tmPutcol(col, c, 2);
    EXPECT_EQ(c[0][2], -1);
    EXPECT_EQ(c[2][2], -3);
    EXPECT_EQ(c[3][2], m[3][2]);   // row 3 untouched
}

TEST(Rotation, QuarterTurnAboutZMapsXToY)
{
    float k[3] = {0, 0, 1};
    Matrix m;
    tmRotkth(m, k, 3.1415927f / 2);
    float out[4];
    apply(out, m, 1, 0, 0);
    expectVec3Near(out, 0, 1, 0);
    EXPECT_EQ(m[3][3], 1);
    EXPECT_EQ(m[0][3], 0);
}

TEST(Rotation, UnnormalisedAxisAtZeroAngleIsIdentity)
{
    float k[3] = {1, 1, 1};
    Matrix m;
    // With sin 0 = 0 and 1 - cos 0 = 0 the axis terms vanish, whatever the axis length.
    tmRotkth(m, k, 0);
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) EXPECT_EQ(m[i][j], i == j ? 1.0f : 0.0f);
}

// The axis (1, 1, 1) is used as given, so the block scales as well as turns.
TEST(Rotation, UnnormalisedAxisScalesTheBlock)
{
    float k[3] = {1, 1, 1};
    Matrix m;
    tmRotkth(m, k, 0.5f);
    double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                 m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                 m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    EXPECT_GT(std::fabs(det - 1.0), 0.01);
    // Along the axis it stretches by 1 + 2 (1 - cos th).
    float out[4];
    apply(out, m, 1, 1, 1);
    // The point is parallel to the axis, so the cross term is zero; k.v is 3, which leaves cos th
    // + 3 (1 - cos th), about 1.245.
    float stretch = 1 + 2 * (1 - std::cos(0.5f));
    expectVec3Near(out, stretch, stretch, stretch, 1e-5f);
}
