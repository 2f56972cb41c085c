#pragma once
// Devices that kill the enemies that reach them: a kill volume with a re-hit cooldown and a solid
// that kills on impact.
#include "engine/core/component.h"
#include "engine/core/scene_event.h"
#include "engine/math/math.h"
#include "game/enemies/enemy.h"

class KillOnTrigger : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    Enemy::KillType killType = Enemy::KillType::Power;
    float force = 10;
    Vec3 forceDir{0.0f};
    /// Dead enemies are hit again, at most once per cooldown.
    bool includeKilled = false;
    float hitCoolDown = 0.2f;
    SceneEvent beforeKill;

private:
    float coolDownLeft_ = 0;
};

class KillObject : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void OnCollisionEnter(const Collision& collision) override;

    SceneEvent onKill;
};
