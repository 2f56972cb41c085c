/*
 * Five independent components for single levels. The train drives its body and holds enemies by
 * joints, the truck pushes an enemy, the skewer freezes one and locks it to a joint, the prop
 * moves under a head node, and the mover tweens a node when the level completes.
 * ProcessTriggerEnter, KushizashiTo and StickTo are not overrides of engine callbacks, so
 * something else has to call them with the contact.
 */
#include "game/levelscripts/vehicle_devices.h"

#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "foundation/sound/audio_source_extension.h"
#include "game/enemies/enemy.h"
#include "game/flow/level.h"
#include "game/player/hand.h"
#include "game/player/object_hit_effect.h"

namespace {
constexpr Vec3 kTrainVelocity{0, 0, 150};
constexpr Vec3 kFlingVelocity{0, 0, 100};

// Off at once so the rest of this frame's steps no longer hold the body; gone at the frame's end.
void Release(Ref<FixedJoint>& joint) {
    joint->SetEnabled(false);
    joint->world().Destroy(joint.Get());
    // This clears the caller's slot in `joints`, so later passes see it as empty and do not
    // release it twice.
    joint = nullptr;
}

// The search goes up through the parents, so a hit on any limb finds the enemy that owns it.
Enemy* EnemyOf(const Collider* collider) {
    return collider && collider->node() ? collider->node()->GetComponentInParent<Enemy>() : nullptr;
}
}  // namespace

void EnemyTrain::Start() {
    body_ = node()->GetComponent<Rigidbody>();
    joints.clear();
    // The pairing is by index alone: the order in which GetComponents returns the joints has to
    // match the order of `enemies`.
    for (FixedJoint* joint : node()->GetComponents<FixedJoint>()) joints.emplace_back(joint);
}

void EnemyTrain::FixedUpdate() {
    for (size_t i = 0; i < enemies.size() && i < joints.size(); ++i)
        if (enemies[i] && enemies[i]->killed && joints[i]) Release(joints[i]);
    // Set afresh on every physics step, so a bump slows the train for no longer than a step. The
    // zero x and y also wipe out any sideways drift or fall.
    if (run && body_) body_->SetVelocity(kTrainVelocity);
}

void EnemyTrain::OnCollisionEnter(const Collision& collision) {
    // The collider may belong to a finger or palm, hence the search through its parents.
    if (collision.collider && collision.collider->node()->GetComponentInParent<Hand>()) run = true;
}

void EnemyTrain::OnTriggerEnter(Collider& other) {
    if (other.node()->Name() != "EndTrigger") return;
    for (size_t i = 0; i < enemies.size(); ++i) {
        if (Enemy* enemy = enemies[i]; enemy && !enemy->killed) {
            enemy->KillWithEffect(Enemy::KillType::Punch, Vec3(0.0f), Vec3(0.0f), 10);
            // The speed is set after the kill, so it replaces any motion the kill itself gave
            // these bodies.
            for (const Ref<Rigidbody>& part : enemy->GetRagdollRigidbodies())
                if (part) part->SetVelocity(kFlingVelocity);
        }
        // Outside the check above on purpose: joints of enemies that are already dead or missing
        // are released too.
        if (i < joints.size() && joints[i]) Release(joints[i]);
    }
    // This only ends the driving; the body keeps its present velocity until something else changes
    // it.
    run = false;
}

void EnemyTrain::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("enemies", enemies);
    v("run", run);
}

void TruckGimmick::ProcessTriggerEnter(Collider& other) {
    Enemy* enemy = EnemyOf(&other);
    if (!enemy) return;
    const float length = Math::Length(pushDir);
    // Only the direction of `pushDir` matters: (0, 0, 4) becomes (0, 0, 1), and a `forceValue` of
    // 500 then pushes with (0, 0, 500). A near-zero vector gives no force instead of a division by
    // zero, though the sound and effect still play.
    const Vec3 direction = length <= 0.00001f ? Vec3(0.0f) : pushDir / length;
    enemy->ApplyForce(direction * forceValue);
    if (hitSe) Zenlo::AudioSourceExtension::PlaySeClip(*hitSe, 1.0f, 1.05f);
    if (hitEffect) hitEffect->Play(other.node()->Position(), Vec3(0, 1, 0));
}

void TruckGimmick::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("pushDir", pushDir);
    v("forceValue", forceValue);
    v("hitSe", hitSe);
    v("hitEffect", hitEffect);
}

void KushizashiSticky::KushizashiTo(const Collision& collision) {
    // Plays for every call, even when the thing hit is no enemy or is already stuck.
    if (confetti) confetti->Play();
    ConfigurableJoint* joint =
        rigidbodyToStick ? rigidbodyToStick->node()->GetComponent<ConfigurableJoint>() : nullptr;
    Enemy* enemy = EnemyOf(collision.collider.Get());
    if (!enemy) return;
    // An enemy has several bodies that can each report a hit; only the first one may pin it.
    for (const Ref<Enemy>& stuck : stuckEnemies)
        if (stuck.Get() == enemy) return;
    stuckEnemies.emplace_back(enemy);
    Rigidbody* root = enemy->rigidBody;
    if (root) {
        root->SetUseGravity(false);
        root->SetConstraints(RigidbodyConstraints::FreezeAll);
    }
    // Freezing the root alone would leave the limbs free to swing, so every body below the enemy
    // is frozen as well.
    for (Rigidbody* body : enemy->node()->GetComponentsInChildren<Rigidbody>(true))
        body->SetConstraints(RigidbodyConstraints::FreezeAll);
    // A pin needs both ends: without the joint or the root the enemy just stays frozen in place.
    if (!joint || !root || collision.contacts.empty()) return;
    const Vec3 point = collision.contacts.front().point;
    // Turned off first, so that the connected anchor set by hand below is kept.
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetConnectedBody(root);
    // Each anchor in the frame of its own side: the joint sits on the skewer, the enemy is connected.
    joint->SetAnchor(rigidbodyToStick->node()->InverseTransformPoint(point));
    joint->SetConnectedAnchor(root->node()->InverseTransformPoint(point));
    // All three linear and all three angular axes are locked, so the joint allows no movement
    // between the two bodies.
    for (auto set : {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetYMotion,
                     &ConfigurableJoint::SetZMotion, &ConfigurableJoint::SetAngularXMotion,
                     &ConfigurableJoint::SetAngularYMotion, &ConfigurableJoint::SetAngularZMotion})
        (joint->*set)(ConfigurableJointMotion::Locked);
    if (effectPrefab) {
        if (Node* effect = effectPrefab->Instantiate(world(), node()))
            effect->SetPositionAndRotation(point, Math::Identity());
    }
}

void KushizashiSticky::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("rigidbodyToStick", rigidbodyToStick);
    v("confetti", confetti);
    v("effectPrefab", effectPrefab);
    v("stuckEnemies", stuckEnemies);
}

void StickAndFix::StickTo(const Collision& collision) {
    if (isStuck) return;
    Enemy* enemy = EnemyOf(collision.collider.Get());
    if (!enemy) return;
    Node* head = nullptr;
    // Only direct children are looked at, and the last match wins. With no match the prop keeps
    // its parent, but its colliders are still switched off.
    for (const auto& child : enemy->node()->Children())
        if (child->Name().find("mixamorig1_Head") != std::string::npos) head = child.get();
    if (head) node()->SetParent(head);
    for (Collider* collider : node()->GetComponentsInChildren<Collider>(true)) collider->SetEnabled(false);
}

void StickAndFix::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("isStuck", isStuck);
}

void OnCompleteMove::Update() {
    if (moved_ || !level || !level->Completed()) return;
    // Latched before the references are checked, so a missing `target` or `GoalPos` is not tried
    // again later.
    moved_ = true;
    // `speed` stands where the other tweens take their duration, so a larger value makes the move
    // slower.
    if (target && GoalPos) Tween::Move(target.Get(), GoalPos->Position(), speed).SetEase(ease);
}

void OnCompleteMove::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("level", level);
    v("target", target);
    v("GoalPos", GoalPos);
    v("speed", speed);
    v("ease", ease);
}
