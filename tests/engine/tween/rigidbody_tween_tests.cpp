/*
 * Drives rigid bodies with move and turn tweens and sequences, stepping a world by hand in frames
 * of 0.02 s. The tweens on the fixed update advance with the physics steps, so positions, angles
 * and step counts can be predicted exactly. The last test covers a body destroyed while its tween
 * is still running.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

TEST(RigidbodyTween, KinematicBodyMovesInPhysicsStepsAndTurns) {
    World world;
    Node* n = world.CreateNode("hand");
    auto* body = n->AddComponent<Rigidbody>();
    // A kinematic body goes where it is told, so neither forces nor gravity disturb the expected
    // positions.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    bool done = false;
    Tween::Move(body, Vec3(0, 0, 5), 0.1f).SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed).OnComplete([&] {
        done = true;
    });
    Tween::Rotate(body, Vec3(0, 90, 0), 0.1f).SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed);
    world.Frame(0.02);
    world.Frame(0.02);
    // Two steps cover 0.04 of 0.1 s, or 40%: 0.4 x 5 = 2 units, and 0.4 x 90 = 36 degrees below.
    EXPECT_NEAR(n->Position().z, 2.0f, 1e-4f);
    EXPECT_NEAR(Math::Angle(n->Rotation(), Math::Euler(0, 36, 0)), 0.0f, 0.05f);
    for (int i = 0; i < 3; ++i) world.Frame(0.02);
    EXPECT_TRUE(done);
    EXPECT_NEAR(n->Position().z, 5.0f, 1e-4f);
    EXPECT_NEAR(Math::Angle(n->Rotation(), Math::Euler(0, 90, 0)), 0.0f, 0.05f);
}

TEST(RigidbodyTween, ThrowSequenceOfMovesAndATurnValue) {
    World world;
    Node* n = world.CreateNode("hand");
    auto* body = n->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    const float d = 0.2f;
    bool finished = false;
    Sequence seq = Sequence::Create();
    seq.Append(Tween::Move(body, Vec3(0, 0, -1), d).SetEase(Ease::OutCubic))
        .Join(Tween::Float(0.0f, 1.0f, d, [body](float v) { body->MoveRotation(Math::Euler(-70 * v, 0, 0)); })
                  .SetEase(Ease::OutCubic))
        .AppendInterval(0.05f)
        .Append(Tween::Move(body, Vec3(0, 0, 2), 0.12f).SetEase(Ease::InCubic))
        .OnComplete([&] { finished = true; });
    // Set on the sequence, this covers the nested tweens, none of which names an update type.
    seq.SetUpdate(UpdateType::Fixed);
    int steps = 0;
    // The cap ends the loop if the completion callback never comes; the step count below then
    // fails.
    while (!finished && steps < 100) {
        world.Frame(0.02);
        ++steps;
    }
    EXPECT_EQ(steps, 19);  // d + 0.17 s = 0.37 s of 0.02 s steps, rounded up
    EXPECT_NEAR(n->Position().z, 2.0f, 1e-4f);
    // The turn ended at 0.2 s, and the later move must leave the rotation as it was.
    EXPECT_NEAR(Math::Angle(n->Rotation(), Math::Euler(-70, 0, 0)), 0.0f, 0.05f);
}

TEST(RigidbodyTween, DestroyedBodyEndsItsTweenSilently) {
    World world;
    Node* n = world.CreateNode("crate");
    auto* body = n->AddComponent<Rigidbody>();
    bool called = false;
    Tween t = Tween::Move(body, Vec3(3, 0, 0), 1.0f).OnKill([&] { called = true; });
    world.Frame(0.02);
    // Only the component is destroyed and the node stays, so it is the loss of the body that ends
    // the tween. The handle t can still be asked afterwards, and OnKill is not called.
    world.Destroy(body);
    world.Frame(0.02);
    world.Frame(0.02);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(called);
}
