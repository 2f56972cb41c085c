#pragma once
// Scripts on or next to an enemy that change how it looks, moves or dies, or report its death.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_event.h"

class Enemy;
class EnemyParent;

/// The enemy a script looks after: its `enemy` field, else the one on or above its node.
class EnemyScript : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void Awake() override;

    Ref<Enemy> enemy;
};

/// The hand touching this node makes the marked living enemies glance at it.
class HandTouchGlance : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void OnCollisionEnter(const Collision& collision) override;

    Ref<EnemyParent> enemy_parent;
    std::string enemy_name = "look";
};

/// The hand touching this node frees every root constraint of the marked living enemies.
class ForceSetConstraintsNone : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void OnCollisionEnter(const Collision& collision) override;

    Ref<EnemyParent> enemy_parent;
    std::string enemy_name = "noconstraints";
};

class DeathTimer : public EnemyScript {
public:
    void Fields(FieldVisitor& v) override;
    void StartTimer();

    float period = 5;
};

/// Walks its enemy straight ahead, kinematically, for as long as it lives.
class EnemyMover : public EnemyScript {
public:
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;

    float speed = 5;
};

class EnemyReaction : public EnemyScript {
public:
    void Fields(FieldVisitor& v) override;
    /// Looks at the player again and switches to `animationName`.
    void Reaction();

    std::string animationName;
};

class IceKid : public EnemyScript {
public:
    void Fields(FieldVisitor& v) override;
    /// Stops looking at the player and switches to `animationName`.
    void SadEnemy();

    std::string animationName;
};

class EnemyConstraintsUnlocker : public EnemyScript {
public:
    void Fields(FieldVisitor& v) override;
    void UnlockConstraints();

    bool x = false;
    bool y = false;
    bool z = false;
};

/// Raises `onDeath` once, when its enemy is killed (or, with `orHeld`, grabbed by the hand).
class Death : public EnemyScript {
public:
    void Fields(FieldVisitor& v) override;
    void Update() override;

    SceneEvent onDeath;

protected:
    bool orHeld_ = false;
};

class EnemyDeathEvent : public Death {
public:
    EnemyDeathEvent() { orHeld_ = true; }
};

class EnemyDeadEvent : public EnemyScript {
public:
    void Fields(FieldVisitor& v) override;
    void Update() override;

    Ref<Node> targetObj;
};

/// Its `effect` shows exactly while the enemy is dead.
class DeadWithSpark : public EnemyScript {
public:
    void Fields(FieldVisitor& v) override;
    void Update() override;

    Ref<Node> effect;
};

class EnemyTrigger : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void OnTriggerEnter(Collider& other) override;

    SceneEvent onTriggerEnter;
};
