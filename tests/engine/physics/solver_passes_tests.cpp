// The world's solver against Bullet's own on the same scene: islands that no kinematic body holds
// through joints asking for extra passes are solved alike, and a held rig's extra passes end once
// they change nothing, close to where all of them would have ended.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/physics_private.h"

namespace {

constexpr float kDt = 0.02f;

/// A kinematic hand moving sideways with two bodies locked to it, both fixed to a heavier chest
/// that hangs a limb; `skew` (radians) turns the second grip so the two disagree.
template <class Solver>
struct Rig {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    Solver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btSphereShape shape{0.1f};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;

    btRigidBody* Add(float mass, btVector3 at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        auto body = std::make_unique<btRigidBody>(mass, nullptr, &shape, inertia);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get(), 0, 0);  // no contacts: only the joints act
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }
    void Join(std::unique_ptr<btTypedConstraint> joint, int passes) {
        if (passes > 0) joint->setOverrideNumSolverIterations(passes);
        world.addConstraint(joint.get(), true);
        joints.push_back(std::move(joint));
    }
    static btTransform At(btVector3 p, btQuaternion q = btQuaternion::getIdentity()) {
        return btTransform(q, p);
    }

    Rig(int rigPasses, float skew, bool kinematicHand) {
        world.setGravity(btVector3(0, -9.81f, 0));
        btRigidBody* hand = Add(kinematicHand ? 0 : 2, btVector3(0, 1, 0));
        if (kinematicHand)
            hand->setCollisionFlags(hand->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        btRigidBody* top = Add(1, btVector3(0, 1.05f, 0.2f));
        btRigidBody* bottom = Add(1, btVector3(0, 0.95f, 0.2f));
        btRigidBody* chest = Add(3, btVector3(0, 1, 0.3f));
        btRigidBody* limb = Add(3, btVector3(0, 0.6f, 0.3f));
        auto lock = [&](btRigidBody& a, btRigidBody& b, btVector3 inA, btVector3 inB, btQuaternion turn) {
            auto c = std::make_unique<btConeTwistConstraint>(a, b, At(inA), At(inB, turn));
            c->setLimit(0, 0, 0);
            Join(std::move(c), rigPasses);
        };
        lock(*hand, *top, btVector3(0, 0.05f, 0.2f), btVector3(0, 0, 0), btQuaternion::getIdentity());
        lock(*hand, *bottom, btVector3(0, -0.05f, 0.2f), btVector3(0, 0, 0),
             btQuaternion(btVector3(0, 0, 1), skew));
        Join(std::make_unique<btFixedConstraint>(*top, *chest, At(btVector3(0, -0.05f, 0.1f)),
                                                 At(btVector3(0, 0, 0))),
             rigPasses);
        Join(std::make_unique<btFixedConstraint>(*bottom, *chest, At(btVector3(0, 0.05f, 0.1f)),
                                                 At(btVector3(0, 0, 0))),
             rigPasses);
        Join(std::make_unique<btPoint2PointConstraint>(*chest, *limb, btVector3(0, -0.2f, 0),
                                                       btVector3(0, 0.2f, 0)),
             0);
    }
    /// One step with a kinematic hand moved `move` since the last.
    void Step(btVector3 move) {
        btRigidBody& hand = *bodies[0];
        if (!hand.isKinematicObject()) {
            world.stepSimulation(kDt, 0, kDt);
            return;
        }
        btTransform t = hand.getWorldTransform();
        hand.setInterpolationWorldTransform(t);
        t.setOrigin(t.getOrigin() + move);
        hand.setWorldTransform(t);
        hand.setLinearVelocity(move / kDt);
        world.stepSimulation(kDt, 0, kDt);
    }
    int PassesUsed() const { return solver.m_analyticsData.m_numIterationsUsed; }
};

struct Compared {
    float velocity = 0, position = 0;
    int passes = 0, bulletPasses = 0;  // over all steps
};

/// Runs both solvers on the same rig for a few steps of a hand sweeping past.
Compared Compare(int rigPasses, float skew, bool kinematicHand = true) {
    Rig<PresizedSolver> ours(rigPasses, skew, kinematicHand);
    Rig<btSequentialImpulseConstraintSolver> bullet(rigPasses, skew, kinematicHand);
    Compared c;
    for (int step = 0; step < 6; ++step) {
        const btVector3 move(step < 3 ? 0.3f : 0.0f, 0, 0);
        ours.Step(move);
        bullet.Step(move);
        c.passes += ours.PassesUsed();
        c.bulletPasses += bullet.PassesUsed();
        for (size_t i = 1; i < ours.bodies.size(); ++i) {
            const btRigidBody &a = *ours.bodies[i], &b = *bullet.bodies[i];
            c.velocity = std::max({c.velocity, (a.getLinearVelocity() - b.getLinearVelocity()).length(),
                                   (a.getAngularVelocity() - b.getAngularVelocity()).length()});
            c.position = std::max(
                c.position, (a.getWorldTransform().getOrigin() - b.getWorldTransform().getOrigin()).length());
        }
    }
    return c;
}

TEST(SolverPasses, IslandsNotHeldByAKinematicBodyAreSolvedAsBulletSolvesThem) {
    struct Case {
        const char* name;
        int rigPasses;
        bool kinematicHand;
    };
    // A thrown rig, no longer held, converges however slowly: it keeps Bullet's rule.
    for (const Case& k : {Case{"no extra passes", 0, true}, Case{"extra passes, no hand", 61, false}}) {
        const Compared c = Compare(k.rigPasses, 0.3f, k.kinematicHand);
        EXPECT_EQ(c.velocity, 0.0f) << k.name;
        EXPECT_EQ(c.position, 0.0f) << k.name;
        EXPECT_EQ(c.passes, c.bulletPasses) << k.name;
    }
}

TEST(SolverPasses, ExtraPassesStopOnceTheyChangeNothingNearWhereAllOfThemEnd) {
    // Two locked grips on one chest: Bullet's passes never reach its threshold, even when the grips
    // agree, since the impulses are shared out anew on every pass.
    for (float skew : {0.0f, 0.03f}) {
        const Compared c = Compare(61, skew);
        EXPECT_EQ(c.bulletPasses, 6 * 61) << skew;
        EXPECT_LT(c.passes, c.bulletPasses) << skew;
        EXPECT_LT(c.velocity, 0.02f) << skew;
        EXPECT_LT(c.position, 1e-3f) << skew;
    }
}

}  // namespace
