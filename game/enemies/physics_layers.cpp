#include "game/enemies/physics_layers.h"

#include "engine/core/layers.h"
#include "engine/physics/physics.h"

void SetUpPhysicsLayers() {
    Physics::ResetLayerCollisionMatrix();
    struct Pair {
        int a, b;
    };
    // Living ragdoll parts are frozen to the animation inside their root capsule: they must not
    // fight it, their neighbours, or the bodies flying at it (those have to reach the capsule, whose
    // hit is the kill). The hand passes the capsule to touch the parts it catches, and never
    // collides with what it holds.
    static constexpr Pair kIgnored[] = {
        {Layers::RagDoll, Layers::RagDoll},      {Layers::RagDoll, Layers::EnemyCollider},
        {Layers::RagDoll, Layers::DeadRagDoll},  {Layers::RagDoll, Layers::Grabbed},
        {Layers::Player, Layers::EnemyCollider}, {Layers::Player, Layers::Grabbed},
    };
    for (const Pair& p : kIgnored) Physics::IgnoreLayerCollision(p.a, p.b);
}
