/*
 * Applies level authors' physics settings once, in Start: solver counts and a shifted centre of
 * mass on the node's own body, and a pairwise pass that switches off collisions.
 */
#include "game/levelscripts/device_physics_helpers.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

void RigidbodySettings::Start() {
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) return;
    body->SetSolverIterations(solverIterations);
    body->SetSolverVelocityIterations(solverVelocityIterations);
    body->SetCenterOfMass(body->CenterOfMass() + com);
}

void RigidbodySettings::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("solverIterations", solverIterations);
    v("solverVelocityIterations", solverVelocityIterations);
    v("com", com);
}

void PhysicsIgnore::Start() {
    for (const Ref<Node>& a : ignores) {
        if (!a) continue;
        const std::vector<Collider*> left = a->GetComponentsInChildren<Collider>(true);
        // The inner loop walks the whole list again, the outer node included, so colliders under
        // one node also ignore each other; `l != c` drops the pairing of a collider with itself.
        for (const Ref<Node>& b : ignores) {
            if (!b) continue;
            for (Collider* c : b->GetComponentsInChildren<Collider>(true))
                for (Collider* l : left)
                    if (l != c) Physics::IgnoreCollision(l, c);
        }
    }
}

void PhysicsIgnore::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("ignores", ignores);
}
