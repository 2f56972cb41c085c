/*
 * Ends a fire ball: Explode sets off the explosive, stops the particles and removes the listed
 * colliders at once, while the node itself goes after a delay.
 */
#include "game/gimmicks/fire_ball_gimmick.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/gimmicks/explosive.h"

void FireBallGimmick::Explode() {
    if (explosive) explosive->Explosion();
    for (const Ref<ParticleSystem>& particles : fireBallParticleList)
        if (particles) particles->Stop();
    for (const Ref<Collider>& collider : colliderToDestroyList)
        if (collider) world().Destroy(collider.Get());
    // The routine belongs to this component, so its node has to last until selfDestructDelay has
    // passed.
    StartRoutine(CoSelfDestruct());
}

Routine FireBallGimmick::CoSelfDestruct() {
    co_yield WaitSeconds{selfDestructDelay};
    world().Destroy(node());
}

void FireBallGimmick::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("explosive", explosive);
    v("fireBallParticleList", fireBallParticleList);
    v("colliderToDestroyList", colliderToDestroyList);
    v("selfDestructDelay", selfDestructDelay);
}
