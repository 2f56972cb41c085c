#pragma once
// A gun the hand can pick up: while held it fires bullets and spits out cartridge cases, and it
// aims where the pointer aims. Thrown away, it returns to its stand a little later.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/math/math.h"
#include "engine/physics/rigidbody.h"

class Collider;
class Explosive;
class Player;
class ThrowableObject;

class Gatling : public Component {
public:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void Fields(FieldVisitor& v) override;

    /// The throwable is in the hand (read every frame).
    bool Held() const { return held_; }
    /// Cartridge cases still lying around, oldest first.
    const std::deque<Ref<Node>>& Cases() const { return cases_; }

    Ref<ThrowableObject> throwable;
    /// The spinning barrels.
    Ref<Node> muzzle;
    Ref<Node> muzzleFlash;
    AssetRef<Template> bulletPrefab;
    /// Bullets leave here, pushed along its forward axis.
    Ref<Node> bulletSpawnPoint;
    AssetRef<Template> emptyBulletPrefab;
    Ref<Node> emptyBulletSpawnPoint;
    /// Cases fly from their spawn point towards this one.
    Ref<Node> emptyBulletDirectionPoint;
    /// Barrel turns per second.
    float muzzleSpeedFactor = 2;
    /// Seconds between shots.
    float shootInterval = 0.1f;
    /// Force (N) on a bullet for the one physics step it is fired in.
    float shootSpeed = 1000;
    float emptyBulletSpeed = 10;
    /// Cases kept; the oldest goes beyond this.
    int32_t emptyBulletCount = 15;
    /// Seconds a thrown gun flies before it is back on its stand.
    float thrownResetTime = 2;

private:
    Routine CoWaitForHand();
    void Shoot();
    void ReturnToRest();
    void SetCollidersEnabled(bool enabled);

    Ref<Player> player_;
    Ref<Node> restParent_;
    Vec3 restPosition_{0.0f};
    Quat restRotation_{1, 0, 0, 0};
    Vec3 restScale_{1.0f};
    RigidbodyConstraints restConstraints_ = RigidbodyConstraints::None;
    std::vector<Ref<Collider>> colliders_;
    std::deque<Ref<Node>> cases_;
    bool ready_ = false;
    bool held_ = false;
    bool inHand_ = false;
    float sinceShot_ = 0;
    float sinceThrow_ = 0;
};

/// A gun's bullet: it blows up on the first thing it touches, or vanishes after `destroyTime`.
class GatlingBullet : public Component {
public:
    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void Fields(FieldVisitor& v) override;

    float destroyTime = 3;
    Ref<Explosive> explosive;
    AssetRef<Template> hitEffect;

private:
    bool hit_ = false;
};
