/*
 * Replaces three passes of Bullet's simulation step: building islands, predicting motion and
 * updating rest timers. The passes feed each other through the activation state. The timer pass
 * marks slow bodies as wanting to sleep, and the island pass of the next step reads those marks to
 * decide which touching bodies are joined. Together they let a pile come to rest although a few of
 * its bodies still twitch.
 */
#include "engine/physics/physics_dynamics_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

// True for a sleeping body, or for one that wants to sleep and whose rest timer has passed
// Bullet's global limit.
bool PhysicsDynamicsWorld::Settled(const btCollisionObject& object) {
    const int state = object.getActivationState();
    return state == ISLAND_SLEEPING ||
           (state == WANTS_DEACTIVATION && object.getDeactivationTime() > gDeactivationTime);
}

void PhysicsDynamicsWorld::calculateSimulationIslands() {
    // As Bullet's own, except for pairs of settled bodies.
    btSimulationIslandManager& islands = *getSimulationIslandManager();
    btCollisionObjectArray& objects = getCollisionObjectArray();
    int index = 0;
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* o = objects[i];
        // Only movable bodies get a slot in the union-find, so unite must never be given a static
        // or kinematic one.
        if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
        o->setCompanionId(-1);
        o->setHitFraction(1.0f);
    }
    islands.initUnionFind(index);
    btUnionFind& unions = islands.getUnionFind();
    auto unite = [&unions](const btCollisionObject* a, const btCollisionObject* b) {
        unions.unite(a->getIslandTag(), b->getIslandTag());
    };

    btOverlappingPairCache* pairs = getPairCache();
    btBroadphasePair* pair = pairs->getOverlappingPairArrayPtr();
    for (int i = 0; i < pairs->getNumOverlappingPairs(); ++i) {
        const auto* a = static_cast<const btCollisionObject*>(pair[i].m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair[i].m_pProxy1->m_clientObject);
        // mergesSimulationIslands() is false for static, kinematic and no-response objects, which
        // keeps bodies without a slot out of unite.
        if (!a || !b || !a->mergesSimulationIslands() || !b->mergesSimulationIslands()) continue;
        // Keeps motion from spreading through a resting pile. If A moves and touches settled B,
        // and B touches settled C, A joins B but this contact does not pull in C.
        if (Settled(*a) && Settled(*b)) continue;
        unite(a, b);
    }
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
        const btPersistentManifold* m = m_predictiveManifolds[i];
        if (!m->getBody0()->isStaticOrKinematicObject() && !m->getBody1()->isStaticOrKinematicObject())
            unite(m->getBody0(), m->getBody1());
    }
    // Joints link their bodies even when both are settled, so jointed parts share one island.
    for (int i = 0; i < m_constraints.size(); ++i) {
        const btTypedConstraint* c = m_constraints[i];
        if (!c->isEnabled()) continue;
        const btRigidBody& a = c->getRigidBodyA();
        const btRigidBody& b = c->getRigidBodyB();
        if (!a.isStaticOrKinematicObject() && !b.isStaticOrKinematicObject()) unite(&a, &b);
    }
    // Writes the island found for each slot back into the tags, relying on the same object order
    // as the numbering above.
    islands.storeIslandActivationState(this);
}

void PhysicsDynamicsWorld::predictUnconstraintMotion(btScalar dt) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (body.isStaticOrKinematicObject()) continue;
        if (!body.isActive()) {
            // It may have been placed: its broadphase box and continuous collision read this pose.
            body.setInterpolationWorldTransform(body.getWorldTransform());
            continue;
        }
        body.applyDamping(dt);
        // The prediction goes into the interpolation transform; the world transform stays as it
        // is.
        body.predictIntegratedTransform(dt, body.getInterpolationWorldTransform());
    }
}

void PhysicsDynamicsWorld::updateActivationState(btScalar timeStep) {
    // Bullet's pass, except that a body moving at less than twice its rest speeds only pauses its
    // rest timer: a limb of a ragdoll lying in a pile twitches just past them every few seconds.
    constexpr float kTwitch = 2.0f;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& rb = *m_nonStaticRigidBodies[i];
        const int state = rb.getActivationState();
        if (state != ISLAND_SLEEPING && state != DISABLE_DEACTIVATION) {
            const float v2 = rb.getLinearVelocity().length2(), w2 = rb.getAngularVelocity().length2();
            const float lin = rb.getLinearSleepingThreshold(), ang = rb.getAngularSleepingThreshold();
            // Squared speeds spare the square roots. With a linear limit of 0.1 and no spin, speed
            // 0.08 advances the timer, 0.15 leaves it alone and 0.2 or more clears it.
            if (v2 < lin * lin && w2 < ang * ang) {
                rb.setDeactivationTime(rb.getDeactivationTime() + timeStep);
            } else if (v2 >= kTwitch * kTwitch * lin * lin || w2 >= kTwitch * kTwitch * ang * ang) {
                rb.setDeactivationTime(0);
                // Drops a pending WANTS_DEACTIVATION, which would make wantsSleeping() answer yes
                // despite the cleared timer. The last branch then sets ACTIVE_TAG.
                rb.setActivationState(0);
            }
        }
        if (rb.wantsSleeping()) {
            if (rb.isStaticOrKinematicObject()) {
                rb.setActivationState(ISLAND_SLEEPING);
            } else {
                // A moving body only asks for sleep here; the island code grants it once the whole
                // island is ready.
                if (rb.getActivationState() == ACTIVE_TAG) rb.setActivationState(WANTS_DEACTIVATION);
                // Clears leftover speed, so that the body does not resume it on waking.
                if (rb.getActivationState() == ISLAND_SLEEPING) {
                    rb.setAngularVelocity(btVector3(0, 0, 0));
                    rb.setLinearVelocity(btVector3(0, 0, 0));
                }
            }
        } else if (rb.getActivationState() != DISABLE_DEACTIVATION) {
            rb.setActivationState(ACTIVE_TAG);
        }
    }
}
