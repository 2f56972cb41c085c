#pragma once
// Devices that kill the enemies that reach them: a kill volume with a re-hit cooldown, a solid that
// kills on impact, a car with a trunk, a trolley, a grinder, a balloon, a core that keeps respawning
// its enemy and a cookie copier.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_event.h"
#include "engine/core/template.h"
#include "engine/math/math.h"
#include "engine/tween/animation_curve.h"
#include "game/enemies/enemy.h"

class EnemyParent;
class ParticleSystem;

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

/// Runs to `moveTarget` when told and blows away every enemy it meets.
class Trolley : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void OnCollisionEnter(const Collision& collision) override;
    void MoveTrolley();

    Ref<Node> moveTarget;
    float moveDuration = 1;
    AnimationCurve moveCurve;
    float killPower = 30;
};

/// Turns about Y and stops every enemy it touches dead.
class MeatGrinder : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    float rotateSpeed = 1;
};

class HotAirBalloon : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void Explode();

    Ref<Node> explosionEffect;
    Ref<Enemy> enemy;
};

/// Copies `cookie` under `parent`; with `deathCookie` the copies kill what they hit.
class CookieDuplicate : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void Duplicate();

    Ref<Node> cookie;
    Ref<Node> parent;
    Vec3 position{0.0f};
    Vec3 scale{1.0f};
    bool deathCookie = false;
    int32_t limit = 100;

private:
    int32_t copies_ = 0;
};

/// Once something of `targetMask` is near the car, drives it on and kills the first enemy that
/// comes near its rear.
class CarTrunkRoom : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void Update() override;

    Ref<Node> carCollider;
    Ref<Node> attackedCollider;
    int32_t targetMask = -1;
    float radius = 1;
    float speed = 1000;
    Vec3 direction{0, 0, 1};
    bool isClear = false;

private:
    bool moving_ = false;
};

/// Keeps a centre enemy alive: a new one `spawnDelay` s after each death, until the core dies.
class RespawningCore : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void OnCoreDeath();

    AssetRef<Template> centerBitPrefab;
    Ref<EnemyParent> enemyParent;
    float spawnDelay = 1;
    Ref<ParticleSystem> spawnEffect;
    Ref<ParticleSystem> spawnEffect2;

private:
    void Spawn();
    Routine CoRespawn();
    Ref<Enemy> current_;
    bool stopped_ = false;
    bool respawning_ = false;
};
