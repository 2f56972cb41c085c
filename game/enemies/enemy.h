#pragma once
// The ragdoll enemy: an animated humanoid with jointed physics parts. Alive it loops one animation
// (or stands frozen in a hand-made pose), looks at the camera and falls with extra gravity. It dies
// from a hard hit (power), a blast (explosion) or a punch, or when the hand releases it after a
// grab; dying makes it limp, flashes its body, shrinks its eyes and reports the kill once.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "game/player/ithrowable_object.h"

class ABTestHitReaction;
class ABTestMaterialChanger;
class Animator;
class AudioSource;
class Collider;
class EnemyParent;
class GrabPoint;
class Level;
class ManualCoroutine;
class Node;
class Renderer;
class Rigidbody;

class Enemy : public Component, public IThrowableObject {
public:
    /// Only Punch is treated differently (a push that fades with distance from the hit).
    enum class KillType : int32_t { Punch = 0, Power = 1, Explosion = 2 };

    Enemy();
    ~Enemy() override;

    /// Called once by EnemyParent::Init when the level starts, and by scripts that spawn enemies.
    void Init(Level& level, EnemyParent& ep);
    /// Switches the looping animation to "Animations/" + name ("Animations/Walk" when it is missing).
    void ChangeAnimation(const std::string& animationName);
    /// Kills with a push: `hitPos` and `forceDir` are world vectors. A dead enemy only plays a voice.
    void Kill(KillType killType, Vec3 hitPos, Vec3 forceDir, float force);
    /// Kill with a haptic tick, a 0.21 s hit stop and "HitEffect_A" at `hitPos`.
    void KillWithEffect(KillType killType, Vec3 hitPos, Vec3 forceDir, float force);
    /// Dies in place without a push (the hand's release, black holes); counts the kill at once.
    void SetDead(bool withoutReaction);
    /// The heavy landing of a thrown enemy: at most once, and only with the standard body material.
    void PlayImpactInteraction(Vec3 hitPos);
    /// Adds the impulse `force` to every ragdoll part at its own position.
    void ApplyForce(Vec3 force);
    /// Starts the glance towards `forceLookPoint` (cancels a running one when glances are off).
    void ForceLookAt(Node* forceLookPoint);
    void SetLookBool(bool isLook) { look = isLook; }
    void SetLookWhenOtherDead(bool isLook) { lookWhenOtherDead = isLook; }
    void SwitchFreePoseMode(bool isFreePose);
    void StopAnimation();
    /// Body and dead materials back to their creation-time copies; shows the dead or the body one.
    void SetDefaultMaterial(bool isDead);

    // IThrowableObject
    ThrowableType Type() const override { return ThrowableType::Ragdoll; }
    ThrowableState GetThrowableState() const override { return throwableState; }
    GrabPoint* GetNearestGrabPoint(Vec3 hitPosition) override;
    void Throw(Vec3 hitPos, Vec3 forceDir, float force) override;
    /// The hand caught the enemy: limp, held, not yet killed (it dies at release, SetDead).
    void SetGrabbed() override;
    void KillVelocity() override;
    /// The limp, held state of a grab without the hand (black holes run it on themselves).
    Routine CoGrab();

    /// True once Init has run; the hand does not grab uninitialised enemies.
    bool Initialized() const;
    bool IsFreePose() const { return isFreePose; }
    const std::vector<Ref<Rigidbody>>& GetRagdollRigidbodies() const { return ragdollRigidbodies; }

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    /// The explosion kill: the root entered a blast.
    void OnTriggerEnter(Collider& other) override;
    void Fields(FieldVisitor& v) override;

    std::string animationName = "Walk";
    bool look = true;
    bool lookWhenOtherDead = true;
    /// May be absent; destroyed on death.
    Ref<Animator> animator;
    float animatorSpeed = 1;
    /// The root's own capsule (not a ragdoll part).
    Ref<Collider> collider;
    /// The root's body: gets the extra gravity, made kinematic on death.
    Ref<Rigidbody> rigidBody;
    Ref<Node> head;
    /// Euler degrees applied after the look rotation, for heads that do not face +Z.
    Vec3 headForwardRotation{0.0f};
    /// Body mesh whose first material is swapped.
    Ref<Renderer> mesh;
    /// Its clip is the impact sound.
    Ref<AudioSource> audioSource;
    /// Plays the death voices.
    Ref<AudioSource> deadAudioSource;
    std::shared_ptr<Material> defaultMaterial;
    std::shared_ptr<Material> defaultDeadMaterial;
    /// Named "Enemy" for the standard look.
    AssetRef<Material> bodyMaterial;
    /// Flash shown during the first steps of death and while grabbed.
    AssetRef<Material> deadMaterial;
    /// Impact speed threshold (m/s); Init takes it from AbTests::DeadPower.
    float deadPower = 13;
    float overrideDeadPower = 0;
    /// Extra vertical acceleration (m/s²) while alive.
    float gravity = -9.8f;
    std::vector<Ref<Collider>> ragdollParts;
    std::vector<Ref<Rigidbody>> ragdollRigidbodies;
    std::vector<Ref<Renderer>> eyes;
    /// Death voices; at least one.
    std::vector<AssetRef<AudioClip>> deadSEs;
    bool killed = false;
    /// Carried items jointed to the body.
    std::vector<Ref<Node>> grabableEquipmentList;
    std::vector<Ref<GrabPoint>> grabPointList;
    /// Capsule centre and height factor for animations whose names start with "Sitting".
    Vec3 sittingCenter{0, 0.6f, 0};
    float sittingHeightMultiplier = 0.5f;
    Ref<Level> level;
    Ref<EnemyParent> enemyParent;
    Ref<Node> lookPoint;
    Vec3 eyeScale{1.0f};
    /// The running glance; it clears itself when done.
    std::unique_ptr<ManualCoroutine> coForceLookAt;
    /// Id of the last hand punch that grabbed this enemy (written by the hand).
    int32_t punchId = 0;
    /// Posed by hand in the scene: no animation, every body frozen.
    bool isFreePose = false;
    bool isKillVelocityOnCollision = false;
    Ref<ABTestMaterialChanger> abTestMaterialChanger;
    Ref<ABTestHitReaction> abTestHitReaction;
    ThrowableState throwableState = ThrowableState::Idle;
    bool isGrabbed = false;
    bool isAlreadyPlayedImpactInteraction = false;
    /// Chest bone, where coloured hit reactions are anchored.
    Ref<Node> _chest;

private:
    void ColorLottery();
    void ShowMaterial(const AssetRef<Material>& material);
    void PlayRandomDeadVoice();
    void SetRagdollLayer(int layer);
    void SetEyeScale(Vec3 scale);
    /// Shared start of death and grab: limp parts, root out of play, flash, no look, glances.
    void GoLimp();
    Quat LookRotationTowards(Vec3 point) const;
    void ApplyDeadPush(KillType killType, Vec3 hitPos, Vec3 forceDir, float force);
    Routine CoDeath(KillType killType, Vec3 hitPos, Vec3 forceDir, float force);
    /// The final step of a death: standard look, the kill counted, this component off.
    void FinishDeath();
    Routine CoForceLookAt(Ref<Node> forceLookPoint);
    Routine CoImpactHitStop(Vec3 hitPos);
};

template <>
struct EnumNames<Enemy::KillType> {
    static constexpr std::array names{"Punch", "Power", "Explosion"};
};
