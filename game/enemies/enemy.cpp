/*
 * Takes an enemy from set-up through grab, throw and death, turning an animated figure into a free
 * ragdoll. Init comes first: it stores level and parent, draws the colour, sets the layers and
 * starts the animation. Death comes through Kill, which spreads the work over physics steps in
 * CoDeath, or through SetDead, which finishes at once. Both set `killed` and end in FinishDeath,
 * which reports to the parent and disables the component. A grab makes the body limp without
 * setting `killed`, and Throw then pushes the ragdoll.
 */
#include "game/enemies/enemy.h"

#include <algorithm>
#include <span>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_override_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/haptics.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/enemies/ab_test_hit_reaction.h"
#include "game/enemies/enemy_impact_detection.h"
#include "game/enemies/enemy_parent.h"
#include "game/flow/effect_manager.h"
#include "game/flow/level.h"
#include "game/flow/manual_coroutine.h"
#include "game/gimmicks/explosion.h"
#include "game/player/grab_point.h"
#include "game/player/throwable_object.h"
#include "game/progress/ab_test_material_changer.h"
#include "game/progress/ab_tests.h"

namespace {
constexpr float kDeadEyeScale = 0.45f;
constexpr float kPunchPush = 50.0f;
constexpr float kImpactThreshold = 15.0f;

/// Weighted draw: the first index whose running sum reaches sum × r, else the last.
int DrawWeighted(std::span<const int> weights) {
    int sum = 0;
    for (int w : weights) sum += w;
    // With the weights 60, 10, 10, 10, 10 and a draw of 0.65 the target is 65; the running sum
    // goes 60, 70, so index 1 is returned.
    const float target = static_cast<float>(sum) * Random::Value();
    int running = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (target <= static_cast<float>(running)) return static_cast<int>(i);
    }
    // An empty span ends here with -1, so callers pass at least one weight.
    return static_cast<int>(weights.size()) - 1;
}

/// Carried items that move between layers with the enemy: jointed and throwable.
ThrowableObject* CarriedThrowable(const Ref<Node>& item) {
    if (!item || !item->GetComponent<Joint>()) return nullptr;
    return item->GetComponent<ThrowableObject>();
}

// Shows nothing for an enemy that has no level yet.
void ShowEffect(Level* level, std::string_view name, Vec3 position) {
    if (level && level->Effect()) level->Effect()->SetWorld(name, position);
}
}  // namespace

Enemy::Enemy() = default;
Enemy::~Enemy() = default;

void Enemy::Awake() {
    // The copies keep the look from before the colour draw, for SetDefaultMaterial to bring back.
    defaultMaterial = bodyMaterial ? bodyMaterial->Clone() : nullptr;
    defaultDeadMaterial = deadMaterial ? deadMaterial->Clone() : nullptr;
}

bool Enemy::Initialized() const {
    return level != nullptr;
}

void Enemy::Init(Level& lv, EnemyParent& ep) {
    level = &lv;
    enemyParent = &ep;
    ColorLottery();

    if (Camera* camera = Camera::Main()) lookPoint = camera->node();
    // The first eye's scale stands for all of them: CoForceLookAt writes it to every eye after a
    // glance.
    if (!eyes.empty() && eyes[0]) eyeScale = eyes[0]->node()->LocalScale();

    if (collider) collider->node()->SetLayer(Layers::EnemyCollider);
    for (const Ref<Collider>& part : ragdollParts)
        if (part) part->node()->SetLayer(Layers::RagDoll);

    // This replaces the deadPower read from the scene data. What remains for tuning a single enemy
    // is overrideDeadPower, which OnCollisionEnter adds on top.
    deadPower = static_cast<float>(AbTests::DeadPower);
    // Grab points stay out of the simulation until SetGrabbed switches them on.
    GrabPoint::SetSimulated(grabPointList, false);

    // A free pose is held by freezing the main body and the ragdoll; CoDeath, CoGrab and Throw
    // later release the ragdoll parts.
    if (isFreePose) {
        if (animator) animator->SetEnabled(false);
        if (rigidBody) rigidBody->SetConstraints(RigidbodyConstraints::FreezeAll);
        for (const Ref<Rigidbody>& body : ragdollRigidbodies)
            if (body) body->SetConstraints(RigidbodyConstraints::FreezeAll);
    } else {
        ChangeAnimation(animationName);
    }

    if (abTestHitReaction) abTestHitReaction->Init(ep, lv, *this);

    if (AbTests::NormalEnemyInteraction != "v036_default_off") {
        for (Collider* c : node()->GetComponentsInChildren<Collider>()) {
            // A collider that is inactive now, or whose node has no body of its own, gets no
            // detector, even if it is enabled later.
            if (!c->IsActiveAndEnabled() || !c->GetComponent<Rigidbody>()) continue;
            EnemyImpactDetection* detection = c->node()->AddComponent<EnemyImpactDetection>();
            detection->Init(this, kImpactThreshold);
        }
    }
}

void Enemy::ColorLottery() {
    if (!abTestMaterialChanger) return;
    const std::vector<AssetRef<Material>>* list = abTestMaterialChanger->GetABTestMaterial();
    if (!list) return;
    // Both tables add up to 100, so the weights read as percentages: index 0 has 60 or 30, each
    // other index 10.
    static constexpr int kOriginal[] = {60, 10, 10, 10, 10};
    static constexpr int kLotsOfColors[] = {30, 10, 10, 10, 10, 10, 10, 10};
    int k = 0;
    switch (AbTests::Color) {
        case ColorTest::Original:
        case ColorTest::Gradually_Ori:
            k = DrawWeighted(kOriginal);
            break;
        case ColorTest::LotsOfColors:
        case ColorTest::Gradually_LOC:
            k = DrawWeighted(kLotsOfColors);
            break;
        default:
            break;
    }
    // The list holds pairs, body material first and dead material second: k = 3 takes entries 6
    // and 7. Any other test value keeps k at 0, the first pair. Where the list is too short, the
    // enemy keeps the material it has.
    const size_t body = 2 * static_cast<size_t>(k);
    if (bodyMaterial && list->size() > body) {
        bodyMaterial.Set((*list)[body].Shared());
        ShowMaterial(bodyMaterial);
    }
    // The dead material is only stored here; GoLimp puts it on the mesh.
    if (deadMaterial && list->size() > body + 1) deadMaterial.Set((*list)[body + 1].Shared());
}

// The loaded clip takes the place of "Default" in an override controller, and the state of that
// name is then played from its start. An empty name leaves the animator as it is.
void Enemy::ChangeAnimation(const std::string& name) {
    if (name.empty() || !animator) return;
    std::shared_ptr<AnimationClip> clip = Resources::Load<AnimationClip>("Animations/" + name);
    if (!clip) {
        Log::Error("[Enemy.Init] animationName:" + name + " が設定できません");
        clip = Resources::Load<AnimationClip>("Animations/Walk");
    }
    if (!animator->RuntimeController()) {
        Log::Error("Enemy \"{}\": its animator has no controller; the animation {} cannot play",
                   node()->Name(), name);
        return;
    }
    auto controller = std::make_shared<AnimatorOverrideController>(animator->RuntimeController());
    controller->Set("Default", clip);
    animator->SetRuntimeController(controller);
    animator->speed = animatorSpeed;
    animator->Evaluate(0);
    animator->Play("Default", 0, 0);

    if (name.starts_with("Sitting")) {
        // Only a capsule is fitted to the sitting pose; a collider of another shape keeps its
        // size.
        if (auto* capsule = dynamic_cast<CapsuleCollider*>(collider.Get())) {
            capsule->SetHeight(capsule->Height() * sittingHeightMultiplier);
            capsule->SetCenter(sittingCenter);
        }
    }
}

void Enemy::ShowMaterial(const AssetRef<Material>& material) {
    if (mesh && material) mesh->SetSharedMaterial(material.Shared());
}

void Enemy::PlayRandomDeadVoice() {
    if (deadSEs.empty() || !deadAudioSource) return;
    // The index must stay below the list's size, so this relies on Range leaving out its upper
    // bound.
    const int index = Random::Range(0, static_cast<int>(deadSEs.size()));
    if (const AssetRef<AudioClip>& clip = deadSEs[static_cast<size_t>(index)])
        deadAudioSource->PlayOneShot(clip.Shared());
}

void Enemy::SetRagdollLayer(int layer) {
    for (const Ref<Collider>& part : ragdollParts)
        if (part) part->node()->SetLayer(layer);
}

void Enemy::SetEyeScale(Vec3 scale) {
    for (const Ref<Renderer>& eye : eyes)
        if (eye) eye->node()->SetLocalScale(scale);
}

Quat Enemy::LookRotationTowards(Vec3 point) const {
    // The product applies headForwardRotation first, which corrects a head whose own axes do not
    // match the look direction. `head` is read without a test, so callers check it beforehand.
    return Math::LookRotation(point - head->Position(), Vec3(0, 1, 0)) * Math::Euler(headForwardRotation);
}

void Enemy::LateUpdate() {
    if (killed || !head) return;
    // The ordinary look is written before the glance is stepped, so a running glance wins for this
    // frame.
    if (look && lookPoint) head->SetRotation(LookRotationTowards(lookPoint->Position()));
    // The glance ends itself: drop it after its last step (never from inside the step).
    if (coForceLookAt && !coForceLookAt->MoveNext()) coForceLookAt.reset();
}

void Enemy::FixedUpdate() {
    // Like gravity itself, the extra pull leaves a sleeping body asleep.
    if (killed || isFreePose || !rigidBody || rigidBody->IsSleeping()) return;
    // Acceleration mode leaves out the mass, so heavy and light enemies get the same extra pull.
    rigidBody->AddForce(Vec3(0, gravity, 0), ForceMode::Acceleration);
}

void Enemy::OnCollisionEnter(const Collision& collision) {
    const float v = Math::Length(collision.relativeVelocity);
    // Written as a negated "greater than" so that a speed that is not a number returns here too.
    if (!(v > deadPower + overrideDeadPower)) return;
    Node* other = collision.node;
    if (other && other->Layer() == Layers::NoKill) return;
    Log::Info("Enemy OnCollisionEnter - {} {}", node()->Name(), other ? other->Name() : std::string_view());
    const Vec3 p = collision.contacts.empty() ? node()->Position() : collision.contacts[0].point;
    // The negative force draws the parts towards the hit point: at a speed of 20 it is -8, and
    // ApplyDeadPush multiplies it by the direction from the hit point to each part. The zero
    // forceDir does no harm, since only a punch uses it.
    Kill(KillType::Power, p, Vec3(0.0f), -0.4f * v);
    ShowEffect(level, "HitEffect_A", p);
    if (level) level->HitStop(0.05f);
}

void Enemy::OnTriggerEnter(Collider& other) {
    const Explosion* explosion = other.node()->GetComponent<Explosion>();
    if (!explosion) return;
    const Vec3 q = other.node()->Position();
    // A positive explosion force drives the parts away from the explosion's centre, the opposite
    // of the collision case.
    Kill(KillType::Explosion, q, Vec3(0.0f), explosion->force);
    ShowEffect(level, "HitEffect_A", q);
}

void Enemy::KillWithEffect(KillType killType, Vec3 hitPos, Vec3 forceDir, float force) {
    if (!Log::IsEditor()) Haptics::PlayEmphasis(0.5f, 0.0f);
    if (level) level->HitStop(0.21f);
    ShowEffect(level, "HitEffect_A", hitPos);
    Kill(killType, hitPos, forceDir, force);
}

void Enemy::Kill(KillType killType, Vec3 hitPos, Vec3 forceDir, float force) {
    // The voice comes before the check, so a further hit on a dead enemy is still heard.
    PlayRandomDeadVoice();
    if (killed) return;
    // Set before the routine starts, so a second hit during the steps of CoDeath cannot begin
    // another death.
    killed = true;
    // An inactive enemy runs no routine: its death is final at once, so the kill still counts.
    if (!node()->ActiveInHierarchy()) {
        FinishDeath();
        return;
    }
    StartRoutine(CoDeath(killType, hitPos, forceDir, force));
}

void Enemy::FinishDeath() {
    // Ends the short showing of the dead material that GoLimp put on.
    ShowMaterial(bodyMaterial);
    if (enemyParent) enemyParent->Kill(this);
    // Disabling stops the routines this component runs, so it comes last here, and CoDeath calls
    // this method as its final step.
    SetEnabled(false);
}

// The first half shared by death and grab. With the main collider off and the main body kinematic,
// the movement is left to the ragdoll parts. An enemy that is grabbed and later killed through
// Kill passes here twice, so the parent gets EnemyHit twice.
void Enemy::GoLimp() {
    if (collider) collider->SetEnabled(false);
    if (rigidBody) rigidBody->SetIsKinematic(true);
    ShowMaterial(deadMaterial);
    look = false;
    coForceLookAt.reset();
    if (enemyParent) enemyParent->EnemyHit(this);
    SetEyeScale(Vec3(kDeadEyeScale));
}

// The waits split the death into stages: go limp, remove the animator and change layers, push,
// report. Each stage gets a physics step before the next one builds on it.
Routine Enemy::CoDeath(KillType killType, Vec3 hitPos, Vec3 forceDir, float force) {
    for (const Ref<Rigidbody>& body : ragdollRigidbodies)
        if (body) body->SetConstraints(RigidbodyConstraints::None);
    GoLimp();
    co_yield WaitFixedStep{};

    if (audioSource) {
        audioSource->pitch = Random::Range(1.0f, 1.05f);
        audioSource->Play();
    }
    // A running animator would keep posing the bones against the physics. It is destroyed, not
    // just disabled, so the enemy cannot be animated again.
    if (animator) {
        animator->SetEnabled(false);
        world().Destroy(animator.Get());
    }
    SetRagdollLayer(Layers::DeadRagDoll);
    // Clears the speed left from before the hit, so that the push alone sets the parts moving.
    if (isKillVelocityOnCollision) {
        for (const Ref<Rigidbody>& body : ragdollRigidbodies) {
            if (!body) continue;
            body->SetVelocity(Vec3(0.0f));
            body->SetAngularVelocity(Vec3(0.0f));
        }
    }
    co_yield WaitFixedStep{};

    ApplyDeadPush(killType, hitPos, forceDir, force);
    co_yield WaitFixedStep{};
    FinishDeath();
}

// A punch reads forceDir and not `force`: a part 0.5 units from the hit gets 50 × (1 - 0.25) =
// 37.5, one 3 units away gets 0. The other kinds read `force` and not forceDir, and give every
// part the same strength along the line from the hit point, whatever its distance.
void Enemy::ApplyDeadPush(KillType killType, Vec3 hitPos, Vec3 forceDir, float force) {
    const Vec3 direction = Math::Normalized(forceDir);
    for (const Ref<Rigidbody>& body : ragdollRigidbodies) {
        if (!body) continue;
        body->SetConstraints(RigidbodyConstraints::None);
        const Vec3 position = body->Position();
        Vec3 impulse;
        if (killType == KillType::Punch) {
            // Full strength at the hit point, nothing from 2 units away.
            impulse =
                direction * kPunchPush * (1.0f - std::min(0.5f * Math::Distance(position, hitPos), 1.0f));
        } else {
            impulse = Math::Normalized(position - hitPos) * force;
        }
        // The impulse acts at the hit point, so a punch whose line misses a part's centre also
        // makes it spin.
        body->AddForceAtPosition(impulse, hitPos, ForceMode::Impulse);
    }
}

// Kills within this call: no push, no GoLimp and no waiting for physics steps, unlike Kill.
void Enemy::SetDead(bool withoutReaction) {
    const bool react = AbTests::HitReaction == HitReactionTest::HitReaction && !withoutReaction &&
                       abTestHitReaction && abTestHitReaction->TryHitAction(bodyMaterial.Get());
    SetRagdollLayer(Layers::DeadRagDoll);
    // An enemy that is already dead skips this block but still gets the layer change and its
    // colour reaction.
    if (!killed) {
        PlayRandomDeadVoice();
        killed = true;
        FinishDeath();
    }
    // Started last: disabling this component stops the routines it runs, not those started after.
    if (react) StartRoutine(abTestHitReaction->ApplyABTestHitReaction(_chest, bodyMaterial.Shared()));
}

void Enemy::SetGrabbed() {
    // The hand joints itself to a grab point's bodies right after this.
    GrabPoint::SetSimulated(grabPointList, true);
    StartRoutine(CoGrab());
    for (const Ref<Node>& item : grabableEquipmentList)
        if (ThrowableObject* carried = CarriedThrowable(item)) carried->ChangeThrowableLayer(Layers::Grabbed);
    // Throw clears this flag but moves throwableState on to Thrown, so the two are not
    // interchangeable.
    isGrabbed = true;
    throwableState = ThrowableState::Grabbed;
    if (AbTests::HitReaction == HitReactionTest::HitReaction && abTestHitReaction)
        abTestHitReaction->GrabbedEnemy(bodyMaterial.Get());
}

// Resembles CoDeath but neither sets `killed` nor pushes or reports a death, so a grabbed enemy
// can still be killed. The parts are freed and stopped first, so that they enter the grab at rest.
Routine Enemy::CoGrab() {
    for (const Ref<Rigidbody>& body : ragdollRigidbodies) {
        if (!body) continue;
        body->SetConstraints(RigidbodyConstraints::None);
        body->SetVelocity(Vec3(0.0f));
        body->SetAngularVelocity(Vec3(0.0f));
    }
    GoLimp();
    co_yield WaitFixedStep{};

    if (animator) {
        animator->SetEnabled(false);
        world().Destroy(animator.Get());
    }
    // CrystalHitReaction passes over bodies on this layer, so a held enemy is not frozen in the
    // hand.
    SetRagdollLayer(Layers::Grabbed);
    PlayRandomDeadVoice();
}

void Enemy::Throw(Vec3 hitPos, Vec3 forceDir, float force) {
    throwableState = ThrowableState::Thrown;
    // Kept from throw to throw: a throw must not reach the heap.
    thread_local std::vector<Rigidbody*> bodies;
    // The list outlives the call, so the bodies of the last throw have to go first.
    bodies.clear();
    auto add = [](Rigidbody* body) {
        // A body that is both a ragdoll part and an end of a grab point must be pushed once; a
        // second entry would double its impulse.
        if (body && std::find(bodies.begin(), bodies.end(), body) == bodies.end()) bodies.push_back(body);
    };
    for (const Ref<Rigidbody>& body : ragdollRigidbodies) add(body);
    if (AbTests::AccuracyUp) {
        for (const Ref<GrabPoint>& point : grabPointList) {
            if (!point) continue;
            add(point->TopPoint());
            add(point->BottomPoint());
        }
    }
    // Every body gets the full impulse, not a share of it: a force of 10 on 12 bodies adds up to
    // 120, and lighter bodies gain more speed.
    const Vec3 impulse = Math::Normalized(forceDir) * force;
    for (Rigidbody* body : bodies) {
        body->SetConstraints(RigidbodyConstraints::None);
        body->AddForceAtPosition(impulse, hitPos, ForceMode::Impulse);
    }
    GrabPoint::LeaveWhenAtRest(grabPointList);
    for (const Ref<Node>& item : grabableEquipmentList)
        if (ThrowableObject* carried = CarriedThrowable(item)) carried->ChangeThrowableLayer(Layers::Default);
    if (AbTests::HitReaction == HitReactionTest::HitReaction && abTestHitReaction)
        abTestHitReaction->Throw(bodyMaterial.Get());
    isGrabbed = false;
}

void Enemy::KillVelocity() {
    auto stop = [](Rigidbody* body) {
        if (!body) return;
        body->SetVelocity(Vec3(0.0f));
        body->SetAngularVelocity(Vec3(0.0f));
    };
    // Stopping a body twice is harmless, so the union needs no de-duplication.
    for (const Ref<Rigidbody>& body : ragdollRigidbodies) stop(body);
    for (const Ref<GrabPoint>& point : grabPointList) {
        if (!point) continue;
        stop(point->TopPoint());
        stop(point->BottomPoint());
    }
}

// Gives null when no grab point is set and active. Of two equally near points the earlier in the
// list wins.
GrabPoint* Enemy::GetNearestGrabPoint(Vec3 hitPosition) {
    GrabPoint* nearest = nullptr;
    float best = 0;
    for (const Ref<GrabPoint>& point : grabPointList) {
        if (!point || !point->node()->ActiveInHierarchy()) continue;
        const float d = point->CalculateDistance(hitPosition);
        // The first usable point is taken whatever its distance, so the starting 0 in `best` is
        // never compared.
        if (!nearest || d < best) {
            nearest = point;
            best = d;
        }
    }
    return nearest;
}

void Enemy::PlayImpactInteraction(Vec3 hitPos) {
    // Plays once per enemy, and only while its body material is the plain one; coloured enemies
    // are left out.
    if (isAlreadyPlayedImpactInteraction || !bodyMaterial || bodyMaterial->name != "Enemy") return;
    if (level) level->CountHit();
    ShowEffect(level, "HitEffect_Ground_Big", hitPos);
    StartRoutine(CoImpactHitStop(hitPos));
    isAlreadyPlayedImpactInteraction = true;
}

// The waits count real time because the routine itself changes the time scale. The slow-down lasts
// at least 2 + 30 + 6 = 38 ms, slowest in the middle, and then normal speed returns.
Routine Enemy::CoImpactHitStop(Vec3 hitPos) {
    Time::SetTimeScale(0.5f);
    co_yield WaitRealSeconds{0.002f};
    Time::SetTimeScale(0.2f);
    co_yield WaitRealSeconds{0.03f};
    Time::SetTimeScale(0.6f);
    co_yield WaitRealSeconds{0.006f};
    Time::SetTimeScale(1.0f);
    if (audioSource) audioSource->Play();
    ShowEffect(level, "JustCameraShake", hitPos);
}

// An impulse, despite the name: each call gives every part the full value once, at the part's own
// position.
void Enemy::ApplyForce(Vec3 force) {
    for (const Ref<Rigidbody>& body : ragdollRigidbodies)
        if (body) body->AddForceAtPosition(force, body->Position(), ForceMode::Impulse);
}

// A new target replaces the glance in progress, and a null one cancels it. The routine is not
// started on the component: LateUpdate steps it by hand, after the ordinary look.
void Enemy::ForceLookAt(Node* forceLookPoint) {
    if (!lookWhenOtherDead || !forceLookPoint) {
        coForceLookAt.reset();
        return;
    }
    coForceLookAt = std::make_unique<ManualCoroutine>(CoForceLookAt(forceLookPoint));
}

// Turns the head to a spot 2 units above the node, holds it there with small eyes for 0.3 s and
// turns it back in 0.1 s. The target is read once, so the head does not follow a moving node.
Routine Enemy::CoForceLookAt(Ref<Node> forceLookPoint) {
    if (!head || !forceLookPoint) co_return;
    // The steps see the frame's state through one reference, small enough for std::function to
    // hold without the heap.
    struct Glance {
        Enemy* self;
        Quat from, to;
    } g{this, head->Rotation(), LookRotationTowards(forceLookPoint->Position() + Vec3(0, 2, 0))};
    co_yield ManualCoroutine::CoLerp(0, [&g](float t) {
        if (g.self->head) g.self->head->SetRotation(Math::Slerp(g.from, g.to, t));
    });
    SetEyeScale(Vec3(kDeadEyeScale));
    // The rotation is written again at each step of the hold, because the ordinary look in
    // LateUpdate would otherwise turn the head back.
    co_yield ManualCoroutine::CoLerp(0.3f, [&g](float) {
        if (g.self->head) g.self->head->SetRotation(g.to);
    });
    // The head can disappear while the routine is waiting, so it is tested again before it is
    // read.
    if (!head) co_return;
    g.from = g.to;
    // The way back ends at the rotation the head has now, which is likewise read only once.
    g.to = head->Rotation();
    SetEyeScale(eyeScale);
    co_yield ManualCoroutine::CoLerp(0.1f, [&g](float t) {
        if (g.self->head) g.self->head->SetRotation(Math::Slerp(g.from, g.to, t));
    });
}

// Sets the flag, which also switches off the extra gravity, and the animator, but freezes no
// bodies as Init does. Once a death or grab has destroyed the animator, the call changes nothing.
void Enemy::SwitchFreePoseMode(bool freePose) {
    if (!animator) return;
    isFreePose = freePose;
    animator->SetEnabled(!freePose);
}

void Enemy::StopAnimation() {
    // Speed 0 holds the current pose while the animator stays enabled.
    if (animator) animator->speed = 0;
}

// Undoes the colour draw with the copies from Awake. Later colour checks read bodyMaterial, so
// they see the restored material as well.
void Enemy::SetDefaultMaterial(bool isDead) {
    bodyMaterial.Set(defaultMaterial);
    deadMaterial.Set(defaultDeadMaterial);
    ShowMaterial(isDead ? deadMaterial : bodyMaterial);
}

// The level, the parent, the look point and the default materials are not listed: Init and Awake
// fill them at run time.
void Enemy::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("animationName", animationName);
    v("look", look);
    v("lookWhenOtherDead", lookWhenOtherDead);
    v("animator", animator);
    v("animatorSpeed", animatorSpeed);
    v("collider", collider);
    v("rigidBody", rigidBody);
    v("head", head);
    v("headForwardRotation", headForwardRotation);
    v("mesh", mesh);
    v("audioSource", audioSource);
    v("deadAudioSource", deadAudioSource);
    v("bodyMaterial", bodyMaterial);
    v("deadMaterial", deadMaterial);
    v("deadPower", deadPower);
    v("overrideDeadPower", overrideDeadPower);
    v("gravity", gravity);
    v("ragdollParts", ragdollParts);
    v("ragdollRigidbodies", ragdollRigidbodies);
    v("eyes", eyes);
    v("deadSEs", deadSEs);
    v("grabableEquipmentList", grabableEquipmentList);
    v("grabPointList", grabPointList);
    v("sittingCenter", sittingCenter);
    v("sittingHeightMultiplier", sittingHeightMultiplier);
    v("isFreePose", isFreePose);
    v("isKillVelocityOnCollision", isKillVelocityOnCollision);
    v("abTestMaterialChanger", abTestMaterialChanger);
    v("abTestHitReaction", abTestHitReaction);
    v("_chest", _chest);
}
