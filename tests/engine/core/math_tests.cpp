/*
 * Checks the rotation and angle helpers against known directions and wrapped angles, within float
 * tolerance.
 */
#include <gtest/gtest.h>

#include "engine/math/math.h"

TEST(Math, LookRotationPointsPlusZAtTarget) {
    struct Case {
        Vec3 forward;
    } cases[] = {{{0, 0, 1}}, {{1, 0, 0}}, {{0, 1, 0}}, {{-1, -1, 0.5f}}};
    for (auto& c : cases) {
        Vec3 f = Math::LookRotation(c.forward) * Vec3(0, 0, 1);
        Vec3 want = glm::normalize(c.forward);
        EXPECT_NEAR(glm::length(f - want), 0.0f, 1e-4f);
    }
}

// The short way wins: 350 to 10 is +20, not -340. Repeat brings -10 up to 350.
TEST(Math, DeltaAngleAndRepeat) {
    EXPECT_FLOAT_EQ(Math::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Math::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Math::Repeat(370, 360), 10);
    EXPECT_FLOAT_EQ(Math::Repeat(-10, 360), 350);
}
