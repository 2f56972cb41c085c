/*
 * Advances tweens through a real World in fixed time steps and compares the values they write, the
 * callbacks they fire and the state of their handles. Tests build their own World, start tweens
 * through the static functions of Tween, and then run frames, since a tween writes nothing until
 * it is updated, completed or killed with completion. Most use a linear ease so that the expected
 * value is simply the share of the duration that has passed. The later tests cover update phases,
 * time scale, eases, reuse of records and callbacks that end their own tween.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace {
// The step is given in unscaled seconds. The time scale is applied inside the frame, so 4 steps of
// 0.02 at scale 0.5 advance scaled time by 0.04.
void Frames(World& world, int count, double dt) {
    for (int i = 0; i < count; ++i) world.Frame(dt);
}

void ExpectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
}  // namespace

TEST(Tween, MoveReadsItsStartOnItsFirstUpdateAndEndsOnTheTarget) {
    World world;
    Node* n = world.CreateNode();
    int completes = 0, kills = 0;
    Tween t = Tween::Move(n, Vec3(10, 0, 0), 1.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { ++completes; })
                  .OnKill([&] { ++kills; });
    n->SetPosition(Vec3(0, 2, 0));  // after the call, before the first update: still the start
    Frames(world, 5, 0.1);
    // Halfway from (0, 2, 0) to (10, 0, 0). Had the start been read when Move was called, y would
    // be 0 here.
    ExpectVec(n->Position(), Vec3(5, 1, 0));
    EXPECT_TRUE(t.IsActive());
    Frames(world, 5, 0.1);
    ExpectVec(n->Position(), Vec3(10, 0, 0));
    EXPECT_EQ(completes, 1);
    // The kill callback also fires when a tween finishes by itself, so it marks the end of a tween
    // however it came about.
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, LoopsLandWhereTheyShould) {
    struct Case {
        LoopType type;
        int loops;
        // Expected values after 1.25 and 2.5 loops and after the last one. A loop takes 1 s, so
        // these are the marks after 5, 10 and 18 frames of 0.25 s.
        float at1_25, at2_5, end;
    };
    // At 1.25 loops Restart is a quarter into a new run, at 2.5. Yoyo is a quarter of the way
    // back, at 7.5, and Incremental has added a quarter to the finished 10, giving 12.5. An even
    // number of Yoyo loops ends at the start value, an odd number on the target.
    const Case cases[] = {
        {LoopType::Restart, 3, 2.5f, 5.0f, 10.0f},
        {LoopType::Yoyo, 3, 7.5f, 5.0f, 10.0f},
        {LoopType::Yoyo, 4, 7.5f, 5.0f, 0.0f},
        {LoopType::Incremental, 3, 12.5f, 25.0f, 30.0f},
    };
    for (const Case& c : cases) {
        // Packs the loop type and the count into one number, so that a failure tells the two Yoyo
        // cases apart.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
        World world;
        float value = 0.0f;
        int steps = 0;
        Tween t = Tween::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete([&] { ++steps; });
        Frames(world, 5, 0.25);
        EXPECT_NEAR(value, c.at1_25, 1e-4f);
        EXPECT_EQ(t.CompletedLoops(), 1);
        Frames(world, 5, 0.25);
        EXPECT_NEAR(value, c.at2_5, 1e-4f);
        Frames(world, 8, 0.25);
        EXPECT_NEAR(value, c.end, 1e-4f);
        // The step callback counts the final loop too, so three loops give three calls.
        EXPECT_EQ(steps, c.loops);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST(Tween, EndlessLoopsRunUntilKilled) {
    World world;
    Node* n = world.CreateNode();
    Tween t = Tween::LocalMoveY(n, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Frames(world, 100, 0.1);  // 20 loops: back at the start
    EXPECT_TRUE(t.IsActive());
    EXPECT_NEAR(n->LocalPosition().y, 0.0f, 1e-3f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, RelativeTargetsAddToTheStart) {
    World world;
    Node* n = world.CreateNode();
    n->SetPosition(Vec3(1, 2, 3));
    n->SetLocalScale(Vec3(2, 2, 2));
    // SetRelative is called after the tween is made and still counts, because the start is not
    // read before the first update. Here z goes from 3 to 3 + 5 = 8, and x and y stay as they
    // were.
    Tween::MoveZ(n, 5.0f, 0.2f).SetRelative();
    Tween::Scale(n, 1.0f, 0.2f).SetRelative();
    float value = 4.0f;
    Tween::To([&] { return value; }, [&](float v) { value = v; }, -1.0f, 0.2f).SetRelative();
    // Three frames give 0.3 s for tweens of 0.2 s, so the checks see final values: scale 2 + 1 = 3
    // and number 4 - 1 = 3.
    Frames(world, 3, 0.1);
    ExpectVec(n->Position(), Vec3(1, 2, 8));
    ExpectVec(n->LocalScale(), Vec3(3, 3, 3));
    EXPECT_FLOAT_EQ(value, 3.0f);
}

TEST(Tween, EulerRotationShortestOrBeyond360) {
    World world;
    Node* shortWay = world.CreateNode();
    Node* twice = world.CreateNode();
    shortWay->SetLocalEulerAngles(Vec3(0, 350, 0));
    Tween::LocalRotate(shortWay, Vec3(0, 10, 0), 1.0f).SetEase(Ease::Linear);
    Tween::LocalRotate(twice, Vec3(0, 720, 0), 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    // A quarter of the way. From 350 to 10 the short way is +20 degrees, giving 355, while the
    // long way back would give 265. The other node has turned 720 / 4 = 180.
    Frames(world, 2, 0.125);
    EXPECT_NEAR(Math::Angle(shortWay->LocalRotation(), Math::Euler(0, 355, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(Math::Angle(twice->LocalRotation(), Math::Euler(0, 180, 0)), 0.0f, 0.05f);
    // Eight steps of 0.125 add up to exactly 1 s. Two full turns look like no turn at all, which
    // is why the halfway check above is needed to prove the spin.
    Frames(world, 6, 0.125);
    EXPECT_NEAR(Math::Angle(shortWay->LocalRotation(), Math::Euler(0, 10, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(Math::Angle(twice->LocalRotation(), Math::Identity()), 0.0f, 0.05f);
}

TEST(Tween, KillWithAndWithoutCompleting) {
    World world;
    Node* a = world.CreateNode();
    Node* b = world.CreateNode();
    std::vector<std::string> log;
    Tween ta =
        Tween::MoveX(a, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("a complete"); });
    ta.OnKill([&] { log.push_back("a kill"); });
    Tween tb =
        Tween::MoveX(b, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("b complete"); });
    tb.OnKill([&] { log.push_back("b kill"); });
    Frames(world, 3, 0.1);
    // A plain Kill leaves the node where it is, at 3 after 0.3 s. Kill(true) first jumps to the
    // target and reports completion, then reports the kill.
    ta.Kill();
    tb.Kill(true);
    EXPECT_NEAR(a->Position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(b->Position().x, 10.0f, 1e-4f);
    EXPECT_EQ(log, (std::vector<std::string>{"a kill", "b complete", "b kill"}));
    // More frames show that the killed tween has really stopped and was not just paused at 3.
    Frames(world, 3, 0.1);
    EXPECT_NEAR(a->Position().x, 3.0f, 1e-4f);
}

TEST(Tween, CompleteWithoutCallbacksOnlyJumps) {
    World world;
    Node* n = world.CreateNode();
    bool completed = false, killed = false;
    Tween t = Tween::LocalMove(n, Vec3(0, 0, 4), 1.0f).SetDelay(0.5f).OnComplete([&] { completed = true; });
    t.OnKill([&] { killed = true; });
    // No frame has run, so the tween has not yet read its start. The jump must work without it.
    // The false argument silences OnComplete but not OnKill.
    t.Complete(false);  // still inside its delay
    ExpectVec(n->LocalPosition(), Vec3(0, 0, 4));
    EXPECT_FALSE(completed);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, KillByTargetTakesOnlyThatTargetsTweens) {
    World world;
    Node* a = world.CreateNode();
    Node* b = world.CreateNode();
    float value = 0.0f;
    Tween::Move(a, Vec3(1, 0, 0), 1.0f);
    Tween::Scale(a, 2.0f, 1.0f);
    // A tween made from a getter and a setter has no node of its own. SetTarget files it under
    // one, which brings the count for that node to three.
    Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetTarget(a);
    Tween other = Tween::Move(b, Vec3(1, 0, 0), 1.0f);
    EXPECT_EQ(Tween::CountTweensOf(a), 3);
    EXPECT_EQ(Tween::KillTweensOf(a), 3);
    EXPECT_EQ(Tween::CountTweensOf(a), 0);
    EXPECT_TRUE(other.IsActive());
    Frames(world, 2, 0.1);
    // Killing by target does not complete, and no frame ran before it, so the node is still
    // exactly at its origin.
    EXPECT_EQ(a->Position(), Vec3(0.0f));
    EXPECT_GT(b->Position().x, 0.0f);
}

TEST(Tween, DestroyedTargetEndsItsTweensSilently) {
    World world;
    Node* n = world.CreateNode();
    int callbacks = 0;
    Tween t = Tween::Move(n, Vec3(5, 0, 0), 1.0f)
                  .OnUpdate([&] { ++callbacks; })
                  .OnComplete([&] { ++callbacks; })
                  .OnKill([&] { ++callbacks; });
    Frames(world, 1, 0.1);
    // The single call is OnUpdate from the first frame. The count must stay at one, so neither
    // OnComplete nor OnKill may fire for a lost target.
    EXPECT_EQ(callbacks, 1);
    world.Destroy(n);
    Frames(world, 2, 0.1);  // destroyed at the end of the first frame; the tween notices in the next
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(t.IsActive());
    t.Complete();  // a dead handle is harmless
}

TEST(Tween, FixedTweenAdvancesOnlyInPhysicsStepsAndSlowsWithTimeScale) {
    World world;
    float fixedValue = 0.0f;
    Tween::To([&] { return fixedValue; }, [&](float v) { fixedValue = v; }, 1.0f, 0.2f)
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateType::Fixed);
    world.Frame(0.01);  // no physics step yet
    EXPECT_FLOAT_EQ(fixedValue, 0.0f);
    world.Frame(0.01);  // one step of 0.02 s
    // One step of 0.02 s is a tenth of the 0.2 s duration.
    EXPECT_NEAR(fixedValue, 0.1f, 1e-5f);

    Time::SetTimeScale(0.5f);
    Frames(world, 4, 0.02);  // 0.04 s of scaled time: two steps
    EXPECT_NEAR(fixedValue, 0.3f, 1e-5f);
    // At scale zero no scaled time builds up, so no physics step comes due and the value holds.
    Time::SetTimeScale(0.0f);
    Frames(world, 10, 0.02);
    EXPECT_NEAR(fixedValue, 0.3f, 1e-5f);
}

TEST(Tween, UnscaledTweenIgnoresTimeScaleZero) {
    World world;
    Time::SetTimeScale(0.0f);
    Node* scaled = world.CreateNode();
    Node* unscaled = world.CreateNode();
    Tween::MoveX(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tween::MoveX(unscaled, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    bool called = false;
    Tween::DelayedCall(
        0.3f, [&] { called = true; }, true);
    // Half a second of unscaled time: the 1 s move is halfway and the 0.3 s call is past due,
    // while the scaled tween has not moved.
    Frames(world, 5, 0.1);
    EXPECT_FLOAT_EQ(scaled->Position().x, 0.0f);
    EXPECT_NEAR(unscaled->Position().x, 0.5f, 1e-5f);
    EXPECT_TRUE(called);
}

TEST(Tween, DelayedCallInScaledTime) {
    World world;
    int calls = 0;
    Tween::DelayedCall(0.5f, [&] { ++calls; });
    Time::SetTimeScale(0.5f);
    // Nine frames at half speed make 0.45 s and eleven make 0.55 s. The checks sit on both sides
    // of the 0.5 s mark, so rounding on the tenth frame cannot matter.
    Frames(world, 9, 0.1);
    EXPECT_EQ(calls, 0);
    Frames(world, 2, 0.1);
    EXPECT_EQ(calls, 1);
}

TEST(Tween, IntsColoursAndBareValues) {
    World world;
    int number = 20;
    Color color = Color::Black();
    std::vector<float> seen;
    Tween::To([&] { return number; }, [&](int v) { number = v; }, 25, 1.0f).SetEase(Ease::Linear);
    Tween::To([&] { return color; }, [&](Color c) { color = c; }, Color(1, 0.5f, 0, 0), 1.0f)
        .SetEase(Ease::Linear);
    Tween::Float(0.0f, 1.0f, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::InQuad);
    // Half of the 1 s tweens and all of the 0.5 s one. Alpha goes from 1 towards 0 and so reads
    // 0.5.
    Frames(world, 5, 0.1);
    EXPECT_EQ(number, 23);  // 22.5 rounds up
    EXPECT_NEAR(color.g, 0.25f, 1e-5f);
    EXPECT_NEAR(color.a, 0.5f, 1e-5f);
    ASSERT_EQ(seen.size(), 5u);
    // The callback gets values from updates only and never the bare start. The first is at
    // progress 0.1 / 0.5 = 0.2, which InQuad squares to 0.04.
    EXPECT_NEAR(seen[0], 0.04f, 1e-5f);
    EXPECT_NEAR(seen.back(), 1.0f, 1e-5f);
}

TEST(Tween, CustomCurveEase) {
    World world;
    float value = 0.0f;
    // A curve over 2 time units that overshoots: the tween maps its progress onto the whole curve.
    AnimationCurve curve({{0, 0, 0, 0}, {1, 1.5f, 0, 0}, {2, 1, 0, 0}});
    Tween::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f).SetEase(curve);
    // Progress 0.5 falls on curve time 1, where the curve is 1.5, so the value is 15. An ease may
    // carry a tween beyond its target.
    Frames(world, 5, 0.1);
    EXPECT_NEAR(value, 15.0f, 1e-3f);
}

TEST(Tween, LateTweenRunsAfterLateUpdate) {
    struct Mover : Component {
        // Overwrites the whole position and so resets y to 0. A tween that ran earlier in the
        // frame would lose its y here.
        void LateUpdate() override { node()->SetPosition(Vec3(100, 0, 0)); }
    };
    World world;
    Node* n = world.CreateNode();
    n->AddComponent<Mover>();
    Tween::MoveY(n, 1.0f, 1.0f).SetUpdate(UpdateType::Late);
    world.Frame(0.1);
    EXPECT_FLOAT_EQ(n->Position().x, 100.0f);
    EXPECT_GT(n->Position().y, 0.0f);  // written after LateUpdate moved the node
}

TEST(Tween, OldHandleNeverReachesTheTweenThatReusedItsRecord) {
    World world;
    Node* n = world.CreateNode();
    Tween first = Tween::MoveX(n, 1.0f, 0.1f);
    Frames(world, 2, 0.1);
    EXPECT_FALSE(first.IsActive());
    Tween second = Tween::MoveX(n, 5.0f, 1.0f);
    // The first tween is over and its record may now serve the second. Calls through the old
    // handle must change neither the life nor the settings of the new tween.
    first.Kill();
    first.SetLoops(-1);
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(second.Duration(), 1.0f);
}

TEST(Tween, CallbacksMayKillAndCompleteTheirOwnTween) {
    World world;
    Node* n = world.CreateNode();
    // Declared before the tween is made, because the callback captures the variable by reference.
    // By the time a frame runs it holds the finished handle.
    Tween t;
    int updates = 0;
    t = Tween::MoveX(n, 10.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        if (++updates == 2) t.Kill();
    });
    Tween c;
    bool completed = false;
    c = Tween::MoveY(n, 10.0f, 1.0f).OnUpdate([&] { c.Complete(); }).OnComplete([&] { completed = true; });
    Frames(world, 5, 0.1);
    EXPECT_EQ(updates, 2);
    // OnUpdate comes after the value is written, so the kill in the second update leaves x at 2.
    EXPECT_NEAR(n->Position().x, 2.0f, 1e-4f);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(n->Position().y, 10.0f);
    // Tweens that end inside their own callback must still leave the active list.
    EXPECT_EQ(world.System<TweenManager>().ActiveCount(), 0u);
}
