// The shortcuts taken before Bullet's closest-point search: a distance bound that must never exceed
// the distance the search finds, and hulls cut to their corners that keep the same surface.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "engine/physics/hull_corners.h"
#include "engine/physics/separation_bound.h"

namespace {

/// The distance between the two objects' surfaces as Bullet's narrowphase finds it.
btScalar SearchedDistance(const btCollisionObject& a, const btCollisionObject& b) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector gjk(static_cast<const btConvexShape*>(a.getCollisionShape()),
                          static_cast<const btConvexShape*>(b.getCollisionShape()), &simplex, &depth);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = a.getWorldTransform();
    input.m_transformB = b.getWorldTransform();
    btPointCollector result;
    gjk.getClosestPoints(input, result, nullptr);
    return result.m_distance;
}

btTransform RandomPose(std::mt19937& rng, float spread) {
    std::uniform_real_distribution<float> u(-1, 1);
    btQuaternion q(u(rng), u(rng), u(rng), u(rng) + 1.5f);
    q.normalize();
    return btTransform(q, btVector3(u(rng), u(rng), u(rng)) * spread);
}

std::unique_ptr<btConvexHullShape> Rock(std::mt19937& rng) {
    std::uniform_real_distribution<float> u(-0.4f, 0.4f);
    auto hull = std::make_unique<btConvexHullShape>();
    for (int i = 0; i < 30; ++i) hull->addPoint(btVector3(u(rng), u(rng), u(rng)), false);
    hull->setMargin(0.01f);
    hull->recalcLocalAabb();
    return hull;
}

TEST(SeparationBound, NeverExceedsTheDistanceBulletFindsAndSeesClearGaps) {
    std::mt19937 rng(7);
    btBoxShape box(btVector3(0.3f, 0.1f, 0.5f));
    btBoxShape ground(btVector3(10, 0.5f, 10));
    btCapsuleShape limb(0.08f, 0.4f);
    btCapsuleShapeZ sideways(0.1f, 0.3f);
    auto rock = Rock(rng);
    struct Pair {
        const char* name;
        btCollisionShape* a;
        btCollisionShape* b;
    };
    const Pair pairs[] = {{"box-capsule", &box, &limb},   {"ground-capsule", &ground, &sideways},
                          {"capsule-box", &limb, &box},   {"hull-capsule", rock.get(), &limb},
                          {"box-hull", &box, rock.get()}, {"hull-hull", rock.get(), rock.get()}};
    for (const Pair& p : pairs) {
        int clearGaps = 0, seen = 0;
        for (int i = 0; i < 2000; ++i) {
            btCollisionObject a, b;
            a.setCollisionShape(p.a);
            b.setCollisionShape(p.b);
            a.setWorldTransform(RandomPose(rng, 1.5f));
            b.setWorldTransform(RandomPose(rng, 1.5f));
            btScalar bound;
            ASSERT_TRUE(SeparationLowerBound(a, b, bound)) << p.name;
            const btScalar distance = SearchedDistance(a, b);
            EXPECT_LE(bound, distance + 1e-4f) << p.name << " pose " << i;
            if (distance > 0.3f) {
                ++clearGaps;
                if (bound > 0.02f) ++seen;
            }
        }
        // A bound that is always safe but never positive would save nothing.
        EXPECT_GT(seen, clearGaps / 2) << p.name;
    }
}

TEST(SeparationBound, LeavesPairsWithClosedFormTestsToBullet) {
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    btCapsuleShape capsule(0.1f, 0.5f);
    btSphereShape sphere(0.2f);
    btCompoundShape compound;
    struct Case {
        btCollisionShape* a;
        btCollisionShape* b;
    };
    for (const Case& c :
         {Case{&box, &box}, Case{&capsule, &capsule}, Case{&sphere, &box}, Case{&compound, &box}}) {
        btCollisionObject a, b;
        a.setCollisionShape(c.a);
        b.setCollisionShape(c.b);
        btScalar bound;
        EXPECT_FALSE(SeparationLowerBound(a, b, bound));
    }
}

TEST(HullCorners, KeepsExactlyTheCornersInTheirOrder) {
    // A unit cube as a mesh hands it over: every corner three times, a face centre, the middle.
    btAlignedObjectArray<btVector3> points;
    for (int repeat = 0; repeat < 3; ++repeat)
        for (int i = 0; i < 8; ++i)
            points.push_back(btVector3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    points.push_back(btVector3(0, 0.5f, 0));
    points.push_back(btVector3(0, 0, 0));
    KeepHullCorners(points);
    ASSERT_EQ(points.size(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(points[i], btVector3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
}

TEST(HullCorners, KeepsTheSurfaceOfARandomRock) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1, 1);
    btAlignedObjectArray<btVector3> points;
    for (int i = 0; i < 200; ++i) points.push_back(btVector3(u(rng), u(rng), u(rng)) * 0.7f);
    btConvexHullShape all(&points[0].x(), points.size(), sizeof(btVector3));
    KeepHullCorners(points);
    EXPECT_LT(points.size(), 100);
    btConvexHullShape corners(&points[0].x(), points.size(), sizeof(btVector3));
    for (int i = 0; i < 500; ++i) {
        btVector3 dir(u(rng), u(rng), u(rng));
        if (dir.length2() < 1e-4f) continue;
        EXPECT_FLOAT_EQ(dir.dot(all.localGetSupportingVertexWithoutMargin(dir)),
                        dir.dot(corners.localGetSupportingVertexWithoutMargin(dir)));
    }
}

TEST(HullCorners, LeavesFlatAndTinySetsAlone) {
    btAlignedObjectArray<btVector3> line;
    for (int i = 0; i < 6; ++i) line.push_back(btVector3(static_cast<float>(i), 0, 0));
    KeepHullCorners(line);
    EXPECT_EQ(line.size(), 6);
    btAlignedObjectArray<btVector3> square;
    for (int i = 0; i < 4; ++i) square.push_back(btVector3(i & 1 ? 1.0f : 0.0f, i & 2 ? 1.0f : 0.0f, 0));
    square.push_back(btVector3(0.5f, 0.5f, 0));
    KeepHullCorners(square);
    EXPECT_EQ(square.size(), 4);  // the centre of a flat piece is no corner either
}

}  // namespace
