#pragma once
// Switches an enemy's ragdoll colliders off a second after the start (enemies packed so tightly
// that their parts would fight), and back on when it is killed (a scene event calls OnKill).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

class Collider;

class DoNotUseRagdollCollider : public Component {
public:
    void Start() override;
    void OnKill();
    void Fields(FieldVisitor& v) override;

    std::vector<Ref<Collider>> ragdollParts;

private:
    Routine CoDisableParts();
};
