#pragma once
// The player's fist on its stretchy arm. Pressed while empty it snaps to its rest point and
// trembles; released it flies to the aim point in 0.1 s, catches the first throwable it touches
// by two joints and carries it back. Pressed and released while holding, it pulls back, swings and
// throws the catch towards the aim point. Every hit gives a haptic tick and a hit-stop.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/signal.h"
#include "engine/math/math.h"
#include "engine/physics/physics.h"
#include "engine/tween/tween.h"

class Animator;
class AudioSource;
class CharacterJoint;
class Collider;
class ConfigurableJoint;
class FixedJoint;
class GrabPoint;
class Joint;
class IThrowableObject;
class Level;
class ObjectHitEffect;
class Rigidbody;
class TrailRenderer;
struct Collision;

/// PullBack and Throw are declared for the record; the hand never enters them.
enum class HandState : int32_t { EmptyHanded = 0, Grab = 1, Grabbed = 2, PullBack = 3, Throw = 4 };

class Hand : public Component {
public:
    /// Called once by Player::SetHand.
    void Init(Level& level, Node* playerTrans, float throwForce);
    /// Pointer pressed: the aim pose, when empty-handed.
    void JustPointerDown();
    /// Pointer held at `targetPos`: the hand turns to it while aiming.
    void PointerDown(Vec3 targetPos);
    /// Pointer released at `targetPos`: launch when aiming, throw when holding.
    void JustPointerUp(Vec3 targetPos);
    void ManualFixedUpdate() {}

    /// From the start of a launch or throw until a launch's return completes.
    bool Punching() const { return punching_; }
    Rigidbody* GetRigidbody() const { return rigidbody.Get(); }
    HandState GetHandState() const { return handState; }
    /// The catch (also after it was thrown), or null.
    IThrowableObject* GrabbedThrowable() const;

    void Fields(FieldVisitor& v) override;

    // Set in the template.
    Ref<Animator> animator;
    Ref<TrailRenderer> trail;
    /// Trail length in seconds while flying.
    float TRAIL_TIME = 0.3f;
    bool enableTrail = true;
    /// The moving part: all hand motion is applied to it.
    Ref<Rigidbody> rigidbody;
    /// On only while flying out.
    Ref<Collider> collider;
    /// Rest (aiming) point.
    Ref<Node> resetTransform;
    Ref<AudioSource> audioSource;
    AssetRef<AudioClip> punchSe;
    AssetRef<AudioClip> breakSE;
    /// Hold the catch.
    Ref<CharacterJoint> topGrabber;
    Ref<CharacterJoint> bottomGrabber;
    /// Released with the others; never connected by the hand.
    Ref<CharacterJoint> fixerGrabber;
    Ref<FixedJoint> fixedJointGrabber;
    Ref<ConfigurableJoint> configurableJointGrabber;
    /// Holding point, where a catch is carried.
    Ref<Node> grabbedTransform;
    Ref<Node> pullbackTransformForInstantThrow;

    // Run time.
    Ref<Node> playerTrans;
    /// Launches so far; stamped on caught enemies.
    int32_t punchId = 0;
    Ref<Level> level;
    Tween tween;
    Tween shakeTween;
    Vec3 flipScale{1.0f};
    bool canMove = false;
    std::array<RaycastHit, 32> rayHits;
    uint32_t nonPlayerLayerMask = Physics::AllLayers;
    HandState handState = HandState::EmptyHanded;
    Ref<Rigidbody> grabbedRigidbody;
    Ref<Rigidbody> grabbedRigidbody2;
    Ref<GrabPoint> grabPoint;
    bool isGrabbing = false;
    /// Impulse of a throw (N·s); Init takes the player's.
    float throwForce = 150;

    /// Aiming began.
    Signal<> onGrab;
    /// A launch began.
    Signal<> onStartPunch;
    /// The hand reached the aim point.
    Signal<> onExtendedPunch;
    /// The hand is back after a launch.
    Signal<> onCompletePunch;
    /// A launch ended with a catch.
    Signal<> onGrabbing;
    /// A catch was released with force.
    Signal<> onThrow;

private:
    /// A hit effect the launch passes, and how far from the ray's start it lies.
    struct PathEffect {
        Vec3 point;
        Vec3 normal;
        float distance;
        Ref<ObjectHitEffect> effect;
    };

    void TargetGrab();
    void Grab(Vec3 targetPos);
    Routine CoGrab(Vec3 targetPos);
    void OnLaunchUpdate();
    void OnExtended();
    void OnReturned();
    void OnRigidbodyCollisionEnter(const Collision& collision);
    /// Connects the grabbers to the nearest grab point of `throwable`; false when it has none.
    bool Attach(IThrowableObject& throwable, Vec3 contact);
    void HitSE(const AssetRef<AudioClip>& clip);
    void Throw(Vec3 targetPos);
    Routine CoThrow(Vec3 targetPos);
    void ReleaseJoints();
    /// After every physics step while holding, the catch is moved, all of a piece, to the hand.
    Routine CoKeepCatchAtHand();
    void KeepCatchAtHand();
    /// Puts the body at a pose now, overriding any move the next physics step still had queued.
    void PlaceBody(Vec3 position, Quat rotation);
    void SetTrailTime(float seconds);

    bool punching_ = false;
    bool throwRunning_ = false;
    /// The player's local rotation while a throw swings.
    Quat throwBase_{1, 0, 0, 0};
    Vec3 launchStart_{0.0f};
    std::array<PathEffect, 32> pathEffects_;
    int pathEffectCount_ = 0;
    /// The catch as a component, so a destroyed catch reads as gone.
    Ref<Component> grabbedThrowable_;
    /// Scratch lists for KeepCatchAtHand, kept for their capacity.
    std::vector<Joint*> catchJoints_;
    std::vector<Rigidbody*> placed_;
};
