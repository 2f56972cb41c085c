#pragma once
// A charging bull: every enemy it meets is tossed once along the attack direction, however many
// of its colliders pass through the horns' volume, and the bull plays its attack.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "game/gimmicks/entry_counter.h"

class Animator;

class BullFight : public Component {
public:
    static int32_t AttackTrigger();

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Fields(FieldVisitor& v) override;

    Ref<Animator> animator;
    Vec3 attackForceDir{0, 1, 1};
    /// Impulse on every ragdoll part.
    float forceValue = 10;

private:
    EntryCounter triggerObjectDictionary;
};
