/*
 * Tests shakes and paths by sampling a node's transform after each frame and checking the recorded
 * motion as a whole. The shake tests look at peak size, fading, changes of direction and the
 * return to the start. The path tests look at the points passed, the speed along the curve and
 * where the node faces. Shakes draw on random numbers, so those tests set the seed first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace {
/// Largest offset from `origin` seen in [from, to) of the samples' time range (0-1).
float PeakIn(const std::vector<Vec3>& samples, Vec3 origin, float from, float to) {
    float peak = 0.0f;
    size_t n = samples.size();
    // The bounds are cut down to whole indices: with 39 samples, 0 to 0.2 covers indices 0 to 6
    // and 0.8 to 1 covers 31 to 38. An empty range returns 0.
    for (size_t i = static_cast<size_t>(from * n); i < static_cast<size_t>(to * n); ++i)
        peak = std::max(peak, Math::Distance(samples[i], origin));
    return peak;
}
}  // namespace

TEST(Shake, CameraShakeSwingsAlongItsAxisFadesAndReturnsToTheStart) {
    World world;
    // A set seed makes the swings the same on every run, which the thresholds below rely on.
    Random::InitState(7);
    Node* cam = world.CreateNode("cam");
    const Vec3 origin(0, 1, -10);
    cam->SetLocalPosition(origin);
    // The player's default shake: 0.65 s, 0.75 along the viewing axis, 30 swings a second.
    Tween t = Tween::ShakePosition(cam, 0.65f, Vec3(0, 0, 0.75f), 30, 90.0f, false, true);
    std::vector<Vec3> samples;
    // 39 frames of 1/60 s make exactly the 0.65 s duration, so the last sample is the finished
    // shake.
    for (int i = 0; i < 39; ++i) {
        world.Frame(1.0 / 60.0);
        samples.push_back(cam->LocalPosition());
    }
    EXPECT_FALSE(t.IsActive());
    // Compared exactly, not nearly: the end must restore the start position, or repeated shakes
    // would make the camera drift.
    EXPECT_EQ(cam->LocalPosition(), origin);
    float early = PeakIn(samples, origin, 0.0f, 0.2f);
    float late = PeakIn(samples, origin, 0.8f, 1.0f);
    EXPECT_GT(early, 0.5f);
    EXPECT_LE(early, 0.75f + 1e-4f);
    // Fading must leave less than 30% of the early peak in the last fifth.
    EXPECT_LT(late, 0.3f * early);
    int crossings = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        EXPECT_NEAR(samples[i].x, origin.x, 1e-5f);  // a zero strength axis stays still
        EXPECT_NEAR(samples[i].y, origin.y, 1e-5f);
        // A negative product means that two neighbouring samples lie on opposite sides of the
        // origin, which counts as one crossing.
        if (i > 0 && (samples[i].z - origin.z) * (samples[i - 1].z - origin.z) < 0.0f) ++crossings;
    }
    EXPECT_GE(crossings, 4);  // it swings back and forth, not one way
}

TEST(Shake, WithoutFadeTheSwingsKeepTheirSize) {
    World world;
    Random::InitState(3);
    Node* n = world.CreateNode();
    // The start is deliberately not the identity, so the last check proves that the shake works
    // relative to the node's own rotation and returns to it.
    Quat start = Math::Euler(0, 30, 0);
    n->SetLocalRotation(start);
    Node* m = world.CreateNode();
    Tween::ShakePosition(m, 1.0f, 2.0f, 10, 90.0f, false, false).SetEase(Ease::Linear);
    Tween::ShakeRotation(n, 1.0f, Vec3(0, 0, 20), 10, 90.0f, true);
    std::vector<Vec3> samples;
    for (int i = 0; i < 100; ++i) {
        world.Frame(0.01);
        samples.push_back(m->LocalPosition());
    }
    // Every swing ends on the full strength; the last one comes home.
    EXPECT_NEAR(PeakIn(samples, Vec3(0.0f), 0.6f, 0.85f), 2.0f, 1e-3f);
    EXPECT_EQ(m->LocalPosition(), Vec3(0.0f));
    EXPECT_NEAR(Math::Angle(n->LocalRotation(), start), 0.0f, 1e-3f);
}

TEST(Path, ClosedCatmullRomPassesThroughEveryPointAndComesBack) {
    World world;
    Node* n = world.CreateNode();
    // The node's own position, the origin, is the start of the path. Three points and the closing
    // leg back to the origin therefore make four segments.
    const Vec3 points[] = {{4, 0, 0}, {4, 1, 4}, {0, 0, 4}};
    PathOptions options{.type = PathType::CatmullRom, .closed = true, .resolution = 10, .lookAhead = 0.01f};
    // Linear easing is needed for the speed check at the end; another ease would vary the speed by
    // itself.
    Tween t = Tween::Path(n, points, 4.0f, options).SetEase(Ease::Linear);
    std::vector<Vec3> samples;
    for (int i = 0; i < 4000; ++i) {
        world.Frame(0.001);
        samples.push_back(n->Position());
        if (i > 0 && i % 100 == 0) {
            // Looking ahead: the forward axis points the way it moves.
            Vec3 moved = Math::Normalized(samples[i] - samples[i - 1]);
            // A dot product of 0.95 allows about 18 degrees, since the node faces a point slightly
            // ahead on the curve and not along the exact tangent.
            EXPECT_GT(Math::Dot(n->Forward(), moved), 0.95f) << i;
        }
    }
    EXPECT_FALSE(t.IsActive());
    for (Vec3 p : points) {
        float nearest = 1e9f;
        for (Vec3 s : samples) nearest = std::min(nearest, Math::Distance(s, p));
        // The straight lines between the points add up to about 16.2 units, so each of the 4000
        // frames moves roughly 0.004. A limit of 0.01 is a little over two frames of travel.
        EXPECT_LT(nearest, 0.01f);
    }
    EXPECT_LT(Math::Distance(n->Position(), Vec3(0.0f)), 1e-4f);
    // Constant speed along the curve, within what ten samples a segment can measure.
    float slowest = 1e9f, fastest = 0.0f;
    for (size_t i = 1; i < samples.size(); ++i) {
        float step = Math::Distance(samples[i], samples[i - 1]);
        slowest = std::min(slowest, step);
        fastest = std::max(fastest, step);
    }
    // Time is spread by distance and not per segment; otherwise legs of different length would run
    // at different speeds.
    EXPECT_LT(fastest / slowest, 1.3f);
}

TEST(Path, LinearPathWithAChosenForwardAxisAndALockedPitch) {
    World world;
    Node* missile = world.CreateNode();
    // From the origin the legs measure 2 and 2 x 1.414 = 2.83, about 4.83 in all. The corner is
    // therefore passed at roughly 41% of the time.
    const Vec3 points[] = {{2, 0, 0}, {2, 2, 2}};
    // The missile's nose is its -Y axis.
    Tween::Path(missile, points, 1.0f, {.lookAhead = 0.05f, .forwardAxis = Vec3(0, -1, 0)})
        .SetEase(Ease::Linear);
    Node* walker = world.CreateNode();
    const Vec3 climb[] = {{0, 0, 2}, {0, 2, 4}};
    // The climb would tilt the walker's nose up; locking the x axis keeps it from pitching.
    Tween::Path(walker, climb, 1.0f, {.lookAhead = 0.05f, .lockRotation = kAxisX}).SetEase(Ease::Linear);
    for (int i = 0; i < 2; ++i) world.Frame(0.1);
    // 20% of 4.83 is about 0.97, still on the first leg, so x equals the distance covered and the
    // nose must point along +X.
    EXPECT_NEAR(missile->Position().x, (2.0f + 2.0f * 1.41421356f) * 0.2f, 1e-3f);
    EXPECT_GT(Math::Dot(missile->Rotation() * Vec3(0, -1, 0), Vec3(1, 0, 0)), 0.99f);
    for (int i = 0; i < 5; ++i) world.Frame(0.1);
    // At 70% the missile has covered about 3.38 units and is on the second leg, which runs along
    // (0, 1, 1).
    EXPECT_GT(Math::Dot(missile->Rotation() * Vec3(0, -1, 0), Math::Normalized(Vec3(0, 1, 1))), 0.99f);
    EXPECT_GT(walker->Position().y, 0.5f);                                  // climbing...
    EXPECT_NEAR(Math::Dot(walker->Forward(), Vec3(0, 0, 1)), 1.0f, 1e-4f);  // ...without pitching
    // Three more frames complete the full second, and the missile must rest on the last point.
    for (int i = 0; i < 3; ++i) world.Frame(0.1);
    EXPECT_LT(Math::Distance(missile->Position(), Vec3(2, 2, 2)), 1e-4f);
}
