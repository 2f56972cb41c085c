#pragma once
// Actions that punch the enemy of a contact away from this prop, for wiring to contact events.
#include "engine/core/component.h"
#include "engine/math/math.h"

class Enemy;
struct Collision;

class PunchObject : public Component {
public:
    void PunchObjectOnCollision(const Collision& collision);
    void PunchObjectOnTrigger(Collider& otherCollider);

private:
    /// A punch kill with its hit stop and effect, pushed from this prop towards `hitPos`.
    void Punch(Enemy& enemy, Vec3 hitPos);
};
