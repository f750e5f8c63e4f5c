/*
 * A quarter turn about z, built by tmRotkth and applied by tmMultVec, takes x to y.
 */
#include <gtest/gtest.h>
#include "libMath.h"
TEST(Rotation, QuarterTurnAboutZMapsXToY)
{
    float k[3] = {0, 0, 1};
    Matrix m;
    tmRotkth(m, k, 3.14159265f / 2);
    float v[4] = {1, 0, 0, 1}, out[4];
    tmMultVec(out, m, v);
    EXPECT_NEAR(out[0], 0, 1e-6);
    EXPECT_NEAR(out[1], 1, 1e-6);
}
