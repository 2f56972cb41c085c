#pragma once
// Scripts on or next to an enemy that change how it looks, moves or dies, or report its death.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_event.h"
#include "engine/math/math.h"
#include "engine/render/material.h"

class Enemy;
class EnemyParent;
class AnimatorOverrideController;
class GimicEvents;
class Renderer;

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

/// Turns its enemy angry: red pupils, the angry animation, no more glances at the dead.
class AngerEnemy : public EnemyScript {
public:
    void Fields(FieldVisitor& v) override;
    void GetAngry();
    bool isKilled() const;

    std::vector<Ref<Renderer>> pupilList;
    AssetRef<Material> redEyeMaterial;
    std::string angryAnimationName;
    Ref<Node> headCostume;
    Ref<Node> headCostumeRedEyeBase;
};

class AngerStage : public Component {
public:
    void Fields(FieldVisitor& v) override;
    /// Darkens the room while someone is left, and angers everyone.
    void AngerAll();

    std::vector<Ref<AngerEnemy>> enemyList;
    Ref<Node> darkRoom;
};

/// Once its own enemy dies, punches every enemy of `enemyParent` backwards.
class Charge : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnEndCharge();

    Ref<EnemyParent> enemyParent;
    SceneEvent onEndCharge;

private:
    Routine CoWaitForDeath();
    Ref<Enemy> enemy_;
    RoutineHandle wait_;
};

/// A shield that lets its bearer's body through for a moment the first time it is struck.
class Shield : public EnemyScript {
public:
    void Fields(FieldVisitor& v) override;
    void OnCollisionEnter(const Collision& collision) override;

    float disableDuration = 0.2f;

private:
    bool struck_ = false;
};

class GokiEvent : public Component {
public:
    void Death();
    void Lost();
};

/// A bird carrying a balloon: flies straight ahead until shot down.
class HotAirBalloonBird : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void SetDead();

    float flySpeed = 1;

private:
    bool dead_ = false;
};

/// Sets the car of `GE` moving once its enemy is killed.
class EnemyDeadCarEvent : public EnemyScript {
public:
    void Fields(FieldVisitor& v) override;
    void Update() override;

    Ref<GimicEvents> GE;
};

/// Now and then turns the head to the camera, then back to rest.
class Chira : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    Ref<Node> head;
    bool isLooking = false;

private:
    Routine CoGlance();
    Ref<Node> lookPoint_;
    Quat restRotation_ = glm::identity<Quat>();
};

/// Plays "Animations/" + `animationName` on its animator, `delayAnimation` seconds after asked.
class DelayedClipScript : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void Start() override;

    std::string animationName = "Walk";
    float delayAnimation = 0;

protected:
    void PlayAfterDelay();

private:
    std::shared_ptr<AnimatorOverrideController> override_;
};

/// Starts its clip when it first touches the ground.
class Landing : public DelayedClipScript {
public:
    void Fields(FieldVisitor& v) override;
    void OnCollisionEnter(const Collision& collision) override;

    std::string ground_name = "Ground";

private:
    bool landed_ = false;
};

/// Starts its clip once no more than `fireCount` enemies of `enemy_parent` are left alive.
class EnemyWipeoutAnimatorHandler : public DelayedClipScript {
public:
    void Fields(FieldVisitor& v) override;
    void Update() override;

    Ref<EnemyParent> enemy_parent;
    int32_t fireCount = 0;

private:
    bool triggered_ = false;
};

/// Walks a circle round where it started until the hand takes it.
class Hen : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void FixedUpdate() override;
    void OnGrab();

    float radius = 2;
    float speed = 1;

private:
    Vec3 centre_{0.0f};
    bool grabbed_ = false;
};
