// The shortcuts taken around Bullet's closest-point search: a distance bound that must never exceed
// the distance the search finds, a capsule-box contact found in closed form that must agree with it,
// and hulls cut to their corners that keep the same surface.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "engine/physics/capsule_box_contact.h"
#include "engine/physics/hull_corners.h"
#include "engine/physics/separation_bound.h"

namespace {

// Checks three collision shortcuts against Bullet's own search or against known geometry. Search
// runs GJK with the EPA depth solver on two placed objects and returns a Searched, the reference
// for SeparationLowerBound and ClosestCapsuleBox over thousands of random poses. RandomPose and
// Rock draw from a fixed-seed generator passed by reference, so one more draw anywhere shifts
// every later pose in that test. The KeepHullCorners tests need no search: they compare the points
// left over, or how far the hull reaches, before and after.
struct Searched {
    btScalar distance;
    btVector3 normalOnB;  // towards a
    btVector3 pointOnB;
};

/// The closest points of the two objects' surfaces as Bullet's narrowphase finds them.
Searched Search(const btCollisionObject& a, const btCollisionObject& b) {
    btVoronoiSimplexSolver simplex;
    // GJK alone measures gaps; the depth solver is what gives overlapping pairs a negative
    // distance. The detector keeps pointers to both solvers, so they must outlive it.
    btGjkEpaPenetrationDepthSolver depth;
    // The casts are unchecked, so both objects must carry convex shapes; a compound must never be
    // passed in.
    btGjkPairDetector gjk(static_cast<const btConvexShape*>(a.getCollisionShape()),
                          static_cast<const btConvexShape*>(b.getCollisionShape()), &simplex, &depth);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = a.getWorldTransform();
    input.m_transformB = b.getWorldTransform();
    btPointCollector result;
    gjk.getClosestPoints(input, result, nullptr);
    return {result.m_distance, result.m_normalOnBInWorld, result.m_pointInWorld};
}

btScalar SearchedDistance(const btCollisionObject& a, const btCollisionObject& b) {
    return Search(a, b).distance;
}

btTransform RandomPose(std::mt19937& rng, float spread) {
    std::uniform_real_distribution<float> u(-1, 1);
    // The last component lies between 0.5 and 2.5, so the quaternion is never near zero length and
    // can be normalized.
    btQuaternion q(u(rng), u(rng), u(rng), u(rng) + 1.5f);
    q.normalize();
    return btTransform(q, btVector3(u(rng), u(rng), u(rng)) * spread);
}

std::unique_ptr<btConvexHullShape> Rock(std::mt19937& rng) {
    std::uniform_real_distribution<float> u(-0.4f, 0.4f);
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false skips updating the bounds for each point, so the single recalcLocalAabb below
    // is required. It comes after setMargin because the bounds include the margin.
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
    // Box and capsule appear in both orders, since the bound must not depend on which object comes
    // first. One hull can serve both sides of a pair because the pose belongs to the object, not
    // the shape.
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
            // The bound starts uninitialised and may be read only after a true result, hence the
            // ASSERT.
            ASSERT_TRUE(SeparationLowerBound(a, b, bound)) << p.name;
            const btScalar distance = SearchedDistance(a, b);
            // A bound above the true distance could claim a gap between touching bodies; the 1e-4
            // only absorbs rounding and the search's tolerance.
            EXPECT_LE(bound, distance + 1e-4f) << p.name << " pose " << i;
            // Counts how often the bound notices a gap above 0.3. With 1000 such poses, at least
            // 501 must get a bound above 0.02.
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
        // False means no bound is offered and the pair must go through the ordinary narrowphase.
        EXPECT_FALSE(SeparationLowerBound(a, b, bound));
    }
}

TEST(CapsuleBoxContact, AgreesWithBulletsSearchOutsideTheCore) {
    std::mt19937 rng(11);
    btBoxShape ground(btVector3(4, 0.5f, 4));
    btBoxShape hips(btVector3(0.15f, 0.1f, 0.1f));
    // Bullet keeps a box's outer size when its margin changes and shrinks the core instead: here
    // the core's half extents become 0.11, 0.06 and 0.06.
    hips.setMargin(0.04f);
    btCapsuleShape limb(0.06f, 0.35f);
    btCapsuleShapeX sideways(0.1f, 0.5f);
    struct Case {
        btBoxShape* box;
        btCapsuleShape* capsule;
        float spread;
    };
    for (const Case& c :
         {Case{&ground, &limb, 1.0f}, Case{&hips, &limb, 0.5f}, Case{&hips, &sideways, 0.6f}}) {
        int compared = 0;
        for (int i = 0; i < 3000; ++i) {
            btCollisionObject box, capsule;
            box.setCollisionShape(c.box);
            capsule.setCollisionShape(c.capsule);
            box.setWorldTransform(RandomPose(rng, 0.2f));
            capsule.setWorldTransform(RandomPose(rng, c.spread));
            CapsuleBoxContact contact;
            // A false result leaves the pose to Bullet, as when the capsule's segment runs inside
            // the core. Such poses are skipped, and the count after the loop proves that enough
            // remained.
            if (!ClosestCapsuleBox(*c.capsule, capsule.getWorldTransform(), *c.box, box.getWorldTransform(),
                                   contact))
                continue;
            ++compared;
            // The capsule goes first so that normalOnB points from the box to the capsule, the
            // same way as contact.normal.
            const Searched s = Search(capsule, box);
            // The closed form is the exact least distance; the search stops within its tolerance.
            ASSERT_NEAR(contact.distance, s.distance, 1e-3f) << "pose " << i;
            // Tighter than the check above, but on one side only: the search may come out up to
            // 1e-3 too long, while the closed form may hardly exceed it.
            EXPECT_LE(contact.distance, s.distance + 1e-5f) << "pose " << i;
            if (contact.distance > 0.3f) continue;  // far apart, only the distance matters
            // Where a segment lies along a face, any point of it is closest: compare directions.
            EXPECT_GT(contact.normal.dot(s.normalOnB), 0.99f) << "pose " << i;
            // Together these two checks leave no sideways offset between the points. For an
            // overlap of 0.02 the projection is -0.02 and the length 0.02.
            EXPECT_NEAR((contact.onCapsule - contact.onBox).dot(contact.normal), contact.distance, 1e-4f);
            EXPECT_NEAR((contact.onCapsule - contact.onBox).length(), std::fabs(contact.distance), 1e-4f);
        }
        EXPECT_GT(compared, 1000);
    }
}

TEST(CapsuleBoxContact, LeavesASegmentInsideTheCoreToBullet) {
    btBoxShape box(btVector3(1, 1, 1));
    btCapsuleShape capsule(0.1f, 1.0f);
    CapsuleBoxContact contact;
    // A height of 1 is the segment's length without the caps, so it runs from y 0, the box's
    // centre, up to y 1.
    const btTransform through(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0));
    EXPECT_FALSE(ClosestCapsuleBox(capsule, through, box, btTransform::getIdentity(), contact));
    // Resting on the top face, sunk by 2 cm: a negative distance along +y.
    const btTransform lying(btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI), btVector3(0, 1.08f, 0));
    // The quarter turn about Z lays the segment along X at height 1.08. Less the radius of 0.1 the
    // underside is at 0.98, which is 0.02 below the top face, while the segment itself stays above
    // the core.
    ASSERT_TRUE(ClosestCapsuleBox(capsule, lying, box, btTransform::getIdentity(), contact));
    EXPECT_NEAR(contact.distance, -0.02f, 1e-5f);
    EXPECT_NEAR(contact.normal.y(), 1.0f, 1e-5f);
    // The point lies on the outer face at 1, margin included, not on the smaller core.
    EXPECT_NEAR(contact.onBox.y(), 1.0f, 1e-5f);
}

TEST(HullCorners, KeepsExactlyTheCornersInTheirOrder) {
    // A unit cube as a mesh hands it over: every corner three times, a face centre, the middle.
    btAlignedObjectArray<btVector3> points;
    for (int repeat = 0; repeat < 3; ++repeat)
        for (int i = 0; i < 8; ++i)
            points.push_back(btVector3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    // A face centre lies on the surface and the middle inside it; neither is a corner, so 26
    // points must come down to 8.
    points.push_back(btVector3(0, 0.5f, 0));
    points.push_back(btVector3(0, 0, 0));
    KeepHullCorners(points);
    ASSERT_EQ(points.size(), 8);
    // The bits of i choose the signs of x, y and z, as when the points were added. Exact equality
    // holds because corners are picked from the input, not recomputed.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(points[i], btVector3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
}

TEST(HullCorners, KeepsTheSurfaceOfARandomRock) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1, 1);
    btAlignedObjectArray<btVector3> points;
    for (int i = 0; i < 200; ++i) points.push_back(btVector3(u(rng), u(rng), u(rng)) * 0.7f);
    // Built before the cut: the shape copies the points, so editing the array in place does not
    // touch it. The stride is a whole btVector3, which holds four scalars.
    btConvexHullShape all(&points[0].x(), points.size(), sizeof(btVector3));
    KeepHullCorners(points);
    EXPECT_LT(points.size(), 100);
    btConvexHullShape corners(&points[0].x(), points.size(), sizeof(btVector3));
    for (int i = 0; i < 500; ++i) {
        btVector3 dir(u(rng), u(rng), u(rng));
        if (dir.length2() < 1e-4f) continue;
        // A convex shape is fixed by how far it reaches in each direction. The reaches are
        // compared, not the points, because two corners can tie.
        EXPECT_FLOAT_EQ(dir.dot(all.localGetSupportingVertexWithoutMargin(dir)),
                        dir.dot(corners.localGetSupportingVertexWithoutMargin(dir)));
    }
}

TEST(HullCorners, LeavesFlatAndTinySetsAlone) {
    btAlignedObjectArray<btVector3> line;
    for (int i = 0; i < 6; ++i) line.push_back(btVector3(static_cast<float>(i), 0, 0));
    KeepHullCorners(line);
    // Points on one line span no area, so all six stay, the inner ones included.
    EXPECT_EQ(line.size(), 6);
    btAlignedObjectArray<btVector3> square;
    for (int i = 0; i < 4; ++i) square.push_back(btVector3(i & 1 ? 1.0f : 0.0f, i & 2 ? 1.0f : 0.0f, 0));
    square.push_back(btVector3(0.5f, 0.5f, 0));
    KeepHullCorners(square);
    EXPECT_EQ(square.size(), 4);  // the centre of a flat piece is no corner either
}

}  // namespace
