// The springy bone lags behind its parent's motion, swings back to rest, and stays put while off.
#include <gtest/gtest.h>

#include "engine/anim/springy_bone.h"
#include "engine/core/node.h"
#include "engine/core/world.h"

namespace {
float SwingDegrees(const Node* bone) {
    // The y of the turned up vector is the cosine of its tilt, so 0.7071 gives 45 degrees.
    // Rounding can push it just past 1, where acos would return NaN, hence the clamp.
    const Vec3 up = bone->LocalRotation() * Vec3(0, 1, 0);
    return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
}
}  // namespace

TEST(SpringyBone, LagsBehindASuddenMoveThenSettlesAtRest) {
    World world;
    Node* parent = world.CreateNode("Cup");
    Node* bone = world.CreateNode("Stem", parent);
    SpringyBone* spring = bone->AddComponent<SpringyBone>();
    spring->maxAngle = 45;
    // One frame at the starting place gives the spring a position to lag behind.
    world.Frame(0.02);
    parent->SetPosition(Vec3(0.5f, 0, 0));
    world.Frame(0.02);
    const Vec3 tipDir = bone->Rotation() * Vec3(0, 1, 0);
    EXPECT_LT(tipDir.x, -0.1f) << "the tip trails the move";
    EXPECT_LE(SwingDegrees(bone), 45.0f + 1e-3f);
    // 300 frames of 0.02 s are six seconds of settling.
    for (int i = 0; i < 300; ++i) world.Frame(0.02);
    EXPECT_LT(SwingDegrees(bone), 0.5f) << "back at rest";

    spring->SetEnabled(false);
    parent->SetPosition(Vec3(-1, 0, 0));
    world.Frame(0.02);
    EXPECT_LT(SwingDegrees(bone), 1e-3f) << "off, it keeps its rest pose";
}
