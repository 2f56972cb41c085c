#pragma once
// Things that come apart or come back: an ice block round enemies, a pre-broken window, a human
// cannonball, and a prop that is replaced after the hand knocks it.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

class AudioSource;
class CollisionEventHandlersBroadcast;
class Enemy;
class EnemyAlivingParticleController;
class HandEventHandlersBroadcast;
class Renderer;
class Rigidbody;

/// Breaks once: when one of its enemies dies or a collider on the no-kill layer comes in.
class IceController : public Component {
public:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;
    void BreakIce();

    Ref<CollisionEventHandlersBroadcast> collisionEventHandlersBroadcast;
    std::vector<Ref<Enemy>> relationEnemies;
    Ref<Node> exploderTarget;
    Ref<EnemyAlivingParticleController> enemyAlivingParticleController;
    Ref<AudioSource> breakSE;

private:
    bool broken_ = false;
    int subscription_ = 0;
};

/// A window whose pieces lie hidden until the hand goes through it, then burst out (once).
class WindowWallController : public Component {
public:
    void Awake() override;
    void OnDestroy() override;
    void FireGimmick(Vec3 origin);
    void Fields(FieldVisitor& v) override;

    std::vector<Ref<Node>> fracturesRootObjects;
    std::vector<Ref<Node>> defaultVisibleObjects;
    Ref<HandEventHandlersBroadcast> handEventHandlersBroadcast;
    float fakeImpulsePower = 10;
    float fakeImpulseRadius = 10;
    float fakeImpulseUpwardsModifier = 10;
    float fakeManuallyImpulsePower = 100;

private:
    std::vector<Ref<Rigidbody>> bodies_;
    std::vector<Ref<Collider>> colliders_;
    std::vector<Ref<Renderer>> renderers_;
    int subscription_ = 0;
};

/// The hand lights the fuse: the enemy dies and is blown along `forward` for five physics steps.
class CannonHuman : public Component {
public:
    static constexpr int kPushSteps = 5;

    void OnTriggerEnter(Collider& other) override;
    void FixedUpdate() override;
    void Fields(FieldVisitor& v) override;

    Ref<Enemy> enemy;
    Ref<Node> forward;
    Ref<Node> explosion;
    float force = 10;

private:
    int stepsLeft_ = 0;
};

/// Keeps a copy of `original` under this node; each time the hand knocks the copy, another one
/// appears 1.5 s later.
class RespawnOnHandTouch : public Component {
public:
    static constexpr float kRespawnDelay = 1.5f;

    void Start() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Ref<Node> original;

private:
    void Spawn();
    std::vector<float> pending_;
};
