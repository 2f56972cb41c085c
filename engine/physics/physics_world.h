#pragma once
// The physics of one World (world.System<PhysicsWorld>()), with its own layer collision matrix.
// Each engine physics tick it pushes node poses changed by game code into the bodies, steps Bullet
// exactly once by Time::FixedDeltaTime(), writes body poses back into their nodes and then delivers
// contact, trigger and joint-break callbacks. The static Physics:: calls act on the current world.
#include <cstdint>
#include <memory>

#include "engine/core/world.h"
#include "engine/math/math.h"

struct PhysicsWorldImpl;

class PhysicsWorld final : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    void OnPhase(WorldPhase phase) override;
    /// One step of `dt` seconds; the PhysicsStep phase calls it with Time::FixedDeltaTime().
    void Step(float dt);

    Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);
    /// Solver iterations for contacts (and joints whose bodies ask for no more), default 7.
    int SolverIterations() const;
    void SetSolverIterations(int iterations);

    /// The layer collision matrix of this world (layers 0-31, checked by the caller); everything
    /// collides at first. Changes apply from the next step or query.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    /// Layers that collide with `layer`.
    uint32_t LayerCollisionMask(int layer) const;
    void ResetLayerCollisionMatrix();

    /// Internal: the Bullet side, for the physics module's own sources.
    PhysicsWorldImpl& Impl() { return *impl_; }

private:
    std::unique_ptr<PhysicsWorldImpl> impl_;
};
