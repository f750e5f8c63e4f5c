// Modelling, viewing and projection transforms.
#include <gtest/gtest.h>

#include <cmath>

#include "libMath.h"
#include "mygl.h"

// Checks the transform calls by pushing points through the matrices they leave behind, or by
// comparing matrix entries directly. The helper extends a point with w = 1 and multiplies it by
// the current ModelviewMatrix. Both matrices are globals shared by the tests, so each test begins
// with myLoadIdentity before it builds its own transforms.
static void modelview(float* out, float x, float y, float z)
{
    float v[4] = {x, y, z, 1};
    tmMultVec(out, ModelviewMatrix, v);
}

TEST(Modelling, LastTransformCalledActsFirst)
{
    myLoadIdentity();
    myTranslate(0, -1, 0);
    myRotate(90, 0, 0, 1);
    myScale(2, 2, 2);
    float out[4];
    modelview(out, 0.5f, 0, 0);   // scaled to (1, 0, 0), turned to (0, 1, 0), moved to (0, 0, 0)
    EXPECT_NEAR(out[0], 0, 1e-6);
    EXPECT_NEAR(out[1], 0, 1e-6);
    EXPECT_NEAR(out[2], 0, 1e-6);
    // Scaled to (1, 1, 0), turned to (-1, 1, 0), moved to (-1, 0, 0).
    modelview(out, 0.5f, 0.5f, 0);
    EXPECT_NEAR(out[0], -1, 1e-6);
    EXPECT_NEAR(out[1], 0, 1e-6);
}

TEST(Modelling, MultMatrixPostMultiplies)
{
    myLoadIdentity();
    myTranslate(1, 2, 3);
    Matrix scale;
    tmIden(scale);
    scale[1][1] = 5;
    myMultMatrix(scale);
    float out[4];
    // The scale acts first: (1, 1, 1) becomes (1, 5, 1) and then (2, 7, 4). Multiplying on the
    // other side would give y = (1 + 2) * 5 = 15.
    modelview(out, 1, 1, 1);
    EXPECT_FLOAT_EQ(out[0], 2);
    EXPECT_FLOAT_EQ(out[1], 7);
    EXPECT_FLOAT_EQ(out[2], 4);
}

TEST(Modelling, RotateUsesSinglePrecisionPi)
{
    myLoadIdentity();
    myRotate(180, 0, 0, 1);
    // Rounded to float before the sine is taken, so the sine of 180 degrees is a tiny non-zero
    // number, and the rotation has to reproduce that very residue.
    float theta = (float)(180 * 3.1415927 / 180.0);
    EXPECT_FLOAT_EQ(ModelviewMatrix[1][0], (float)std::sin((double)theta));
    EXPECT_FLOAT_EQ(ModelviewMatrix[0][0], (float)std::cos((double)theta));
}

TEST(Frustum, GivesTheFixedFunctionConstants)
{
    myLoadIdentity();
    myFrustum(-0.5f, 0.5f, -0.5f, 0.5f, 1, 10);
    const Matrix expected = {{2, 0, 0, 0},
                             {0, 2, 0, 0},
                             {0, 0, -11.0f / 9, -20.0f / 9},
                             {0, 0, -1, 0}};
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) EXPECT_FLOAT_EQ(ProjectionMatrix[i][j], expected[i][j]) << i << "," << j;
}

TEST(Frustum, MapsNearPlaneToMinusOneAndFarPlaneToPlusOne)
{
    myLoadIdentity();
    // Off-centre on purpose: depth must not depend on the side planes. At z = -2 the clip z is -2
    // and w is 2, giving -1; at z = -8 both are 8, giving 1.
    myFrustum(-1, 3, -2, 2, 2, 8);
    for (auto [z, depth] : {std::pair<float, float>{-2, -1}, {-8, 1}}) {
        float eye[4] = {0, 0, z, 1}, clip[4];
        tmMultVec(clip, ProjectionMatrix, eye);
        EXPECT_FLOAT_EQ(clip[3], -z);
        EXPECT_NEAR(clip[2] / clip[3], depth, 1e-6);
    }
}

TEST(LookAt, MapsEyeToOriginAndReferenceDownTheAxis)
{
    myLoadIdentity();
    myLookAt(1, 0, 1, 0, 0, 0, 0, 1, 0);
    float out[4];
    modelview(out, 1, 0, 1);
    EXPECT_NEAR(out[0], 0, 1e-6);
    EXPECT_NEAR(out[1], 0, 1e-6);
    EXPECT_NEAR(out[2], 0, 1e-6);
    modelview(out, 0, 0, 0);
    EXPECT_NEAR(out[0], 0, 1e-6);
    EXPECT_NEAR(out[1], 0, 1e-6);
    // The reference point lies at its distance from the eye, the square root of 2, along negative
    // z.
    EXPECT_NEAR(out[2], -std::sqrt(2.0f), 1e-6);
    modelview(out, 0, 1, 0);   // up stays up
    EXPECT_NEAR(out[1], 1, 1e-6);
}

TEST(LookAt, ReplacesModellingTransformsGivenBefore)
{
    myLoadIdentity();
    myTranslate(5, 5, 5);
    myLookAt(0, 0, 1, 0, 0, 0, 0, 1, 0);
    float out[4];
    modelview(out, 0, 0, 0);
    // Had the translation been kept, the origin would land at x = 5 instead of 0.
    EXPECT_NEAR(out[0], 0, 1e-6);
    EXPECT_NEAR(out[2], -1, 1e-6);
}

// A rotation after the look-at turns the object in its own space.
TEST(LookAt, RotateAfterwardsActsInObjectSpace)
{
    myLoadIdentity();
    myLookAt(0, 0, 3, 0, 0, 0, 0, 1, 0);
    myRotate(90, 0, 0, 1);
    float out[4];
    modelview(out, 1, 0, 0);
    EXPECT_NEAR(out[0], 0, 1e-6);
    EXPECT_NEAR(out[1], 1, 1e-6);
    EXPECT_NEAR(out[2], -3, 1e-6);
}

TEST(LookAt, DegenerateViewGivesNotANumber)
{
    myLoadIdentity();
    // Eye and reference coincide, so the viewing direction has length zero and normalising it
    // divides 0 by 0.
    myLookAt(1, 1, 1, 1, 1, 1, 0, 1, 0);
    EXPECT_TRUE(std::isnan(ModelviewMatrix[2][0]));
}
