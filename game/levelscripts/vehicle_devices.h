#pragma once
// Vehicles and devices of single levels: the enemy train, the truck that rams, the skewer that pins,
// the prop that sticks to a head, and the mover that runs once the level is won.
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/math/math.h"
#include "engine/tween/ease.h"

class AudioSource;
class Enemy;
class FixedJoint;
class Level;
class ObjectHitEffect;
class ParticleSystem;
class Rigidbody;

/// Carries enemies held by fixed joints (joint i holds enemy i) once the hand touches it; an enemy
/// killed on the way falls off, the rest are flung at the end of the line.
class EnemyTrain : public Component {
public:
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;
    void Fields(FieldVisitor& v) override;

    std::vector<Ref<Enemy>> enemies;
    std::vector<Ref<FixedJoint>> joints;
    bool run = false;

private:
    Ref<Rigidbody> body_;
};

class TruckGimmick : public Component {
public:
    /// Rams the enemy `other` belongs to, if any.
    void ProcessTriggerEnter(Collider& other);
    void Fields(FieldVisitor& v) override;

    Vec3 pushDir{0, 0, 1};
    float forceValue = 0;
    Ref<AudioSource> hitSe;
    Ref<ObjectHitEffect> hitEffect;
};

/// A skewer: pins every enemy it runs into to `rigidbodyToStick`, once each.
class KushizashiSticky : public Component {
public:
    void KushizashiTo(const Collision& collision);
    void Fields(FieldVisitor& v) override;

    Ref<Rigidbody> rigidbodyToStick;
    Ref<ParticleSystem> confetti;
    AssetRef<Template> effectPrefab;
    std::vector<Ref<Enemy>> stuckEnemies;
};

/// A prop that lands on an enemy's head and stays there.
class StickAndFix : public Component {
public:
    void StickTo(const Collision& collision);
    void Fields(FieldVisitor& v) override;

    bool isStuck = false;
};

/// Moves `target` to `GoalPos` once the level is won.
class OnCompleteMove : public Component {
public:
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Ref<Level> level;
    Ref<Node> target;
    Ref<Node> GoalPos;
    float speed = 0.3f;
    Ease ease = Ease::Flash;

private:
    bool moved_ = false;
};
