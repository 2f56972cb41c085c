#pragma once
// Devices that kill or react to enemies on contact: touch kills, an armed trap, a punch volume,
// an event raised by anything enemy-like, and a springboard.
#include "engine/core/component.h"
#include "engine/core/scene_event.h"

class Enemy;

/// The living enemy on `node` or above it; null when there is none or it is already dead.
Enemy* LivingEnemyAbove(const Node* node);

class KillOnContact : public Component {
public:
    void OnCollisionEnter(const Collision& collision) override;
};

/// Harmless until armed by a scene event; then kills as KillOnContact does.
class ArmedKillGimmick : public Component {
public:
    void SetActiveCheckFlag() { armed = true; }
    void OnCollisionEnter(const Collision& collision) override;

    bool armed = false;
};

class PunchKillTrigger : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

class EnemyContactEvent : public Component {
public:
    void OnCollisionEnter(const Collision& collision) override;
    void Fields(FieldVisitor& v) override;

    SceneEvent onGimmick;
};

/// Bounces its own body up at every contact.
class Jump : public Component {
public:
    void OnCollisionEnter(const Collision& collision) override;
    void Fields(FieldVisitor& v) override;

    float jumpForce = 5;
};
