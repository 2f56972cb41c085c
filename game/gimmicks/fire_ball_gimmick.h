#pragma once
// A fireball that blows up, puts out its flames, drops its colliders and then removes itself.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class Explosive;
class ParticleSystem;

class FireBallGimmick : public Component {
public:
    void Explode();
    void Fields(FieldVisitor& v) override;

    Ref<Explosive> explosive;
    std::vector<Ref<ParticleSystem>> fireBallParticleList;
    std::vector<Ref<Collider>> colliderToDestroyList;
    /// Scaled seconds between the blast and the removal.
    float selfDestructDelay = 1.0f;

private:
    Routine CoSelfDestruct();
};
