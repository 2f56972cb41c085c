#pragma once
// The Bullet world of the physics module: its own rules for which bodies share an island and when a
// body has come to rest, and no work for sleeping bodies ahead of the solver.
#include <btBulletDynamicsCommon.h>

/// Bullet puts every pair of touching bodies in one island and sleeps an island only as a whole,
/// so in a pile of ragdolls one limb still twitching kept every body awake. Here two bodies that
/// have both been at rest past Bullet's deactivation time do not join their islands: a settled
/// pile falls asleep body group by body group, and anything awake that touches a settled body
/// still joins (and so wakes) it.
class PhysicsDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void calculateSimulationIslands() override;
    /// At rest past the deactivation time, or asleep.
    static bool Settled(const btCollisionObject& object);

protected:
    /// Bullet moves every dynamic body ahead of the solver, asleep or not; a sleeping one keeps still.
    void predictUnconstraintMotion(btScalar dt) override;
    /// A twitch just past the rest speeds pauses a body's rest timer instead of restarting it.
    void updateActivationState(btScalar timeStep) override;
};
