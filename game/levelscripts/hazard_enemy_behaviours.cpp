/*
 * Makes enemies react to touches, deaths, timers and calls from other scripts. EnemyScript
 * supplies the enemy that many classes share, settled in Awake, so their later methods can use it
 * but must still test for null. Watchers such as Death poll killed in Update and disable
 * themselves once they have fired. DelayedClipScript prepares an override controller in Start,
 * which Landing and EnemyWipeoutAnimatorHandler play when their own condition is met. Delayed
 * calls that capture this are given it as owner.
 */
#include "game/levelscripts/hazard_enemy_behaviours.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_override_controller.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_parent.h"
#include "game/levelscripts/hazard_force_props.h"
#include "game/levelscripts/hazard_reaction_chain.h"

namespace {
// Compares the exact name of the node that was hit; parents are not searched, so a child with
// another name does not count.
bool TouchedByHand(const Collision& collision) {
    return collision.node && collision.node->Name() == "Hand";
}

// The mark may stand anywhere in the name: "Kid" matches "IceKid_2". The action runs while the
// parent's list is being walked, so it must not add or remove enemies.
template <class Action>
void ForMarkedLivingEnemies(EnemyParent* parent, const std::string& mark, Action action) {
    if (!parent) return;
    for (auto& enemy : parent->enemies)
        if (enemy && !enemy->killed && enemy->node()->Name().find(mark) != std::string::npos) action(*enemy);
}
}  // namespace

void EnemyScript::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("enemy", enemy);
}

void EnemyScript::Awake() {
    // An enemy set in the fields wins; the parents are searched only when there is none.
    if (!enemy) enemy = node()->GetComponentInParent<Enemy>();
}

void HandTouchGlance::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("enemy_parent", enemy_parent);
    v("enemy_name", enemy_name);
}

void HandTouchGlance::OnCollisionEnter(const Collision& collision) {
    if (!TouchedByHand(collision)) return;
    // The enemies are made to look at this touched node, not at the hand.
    ForMarkedLivingEnemies(enemy_parent.Get(), enemy_name, [this](Enemy& e) { e.ForceLookAt(node()); });
}

void ForceSetConstraintsNone::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("enemy_parent", enemy_parent);
    v("enemy_name", enemy_name);
}

void ForceSetConstraintsNone::OnCollisionEnter(const Collision& collision) {
    if (!TouchedByHand(collision)) return;
    ForMarkedLivingEnemies(enemy_parent.Get(), enemy_name, [](Enemy& e) {
        if (e.rigidBody) e.rigidBody->SetConstraints(RigidbodyConstraints::None);
    });
}

void DeathTimer::Fields(FieldVisitor& v) {
    EnemyScript::Fields(v);
    v("period", period);
}

// Whether the enemy still lives is checked when the time runs out, not when the timer starts.
// Starting it twice therefore does no harm: the later call finds the enemy killed.
void DeathTimer::StartTimer() {
    Tween::DelayedCall(period, [this] {
        if (enemy && !enemy->killed)
            enemy->Kill(Enemy::KillType::Punch, enemy->node()->Position(), Vec3(0.0f), 10);
    }).SetOwner(this);
}

void EnemyMover::Fields(FieldVisitor& v) {
    EnemyScript::Fields(v);
    v("speed", speed);
}

void EnemyMover::Start() {
    // Position freezes would hold back the steps made in FixedUpdate, so all constraints are
    // dropped first.
    if (enemy && enemy->rigidBody) enemy->rigidBody->SetConstraints(RigidbodyConstraints::None);
}

void EnemyMover::FixedUpdate() {
    if (!enemy || enemy->killed || !enemy->rigidBody) return;
    Rigidbody& body = *enemy->rigidBody;
    // The forward axis is read again at each step, so an enemy that turns walks a curve. At speed
    // 2 and a step of 0.02 seconds it advances 0.04 units.
    body.MovePosition(body.Position() + enemy->node()->Forward() * speed * Time::FixedDeltaTime());
}

void EnemyReaction::Fields(FieldVisitor& v) {
    EnemyScript::Fields(v);
    v("animationName", animationName);
}

void EnemyReaction::Reaction() {
    if (!enemy) return;
    enemy->look = true;
    enemy->ChangeAnimation(animationName);
}

void IceKid::Fields(FieldVisitor& v) {
    EnemyScript::Fields(v);
    v("animationName", animationName);
}

void IceKid::SadEnemy() {
    if (!enemy) return;
    // The counterpart of EnemyReaction::Reaction: the same animation change, but with look
    // switched off.
    enemy->look = false;
    enemy->ChangeAnimation(animationName);
}

void EnemyConstraintsUnlocker::Fields(FieldVisitor& v) {
    EnemyScript::Fields(v);
    v("x", x);
    v("y", y);
    v("z", z);
}

void EnemyConstraintsUnlocker::UnlockConstraints() {
    if (!enemy || !enemy->rigidBody) return;
    // Works from the constraints the body has now, where ForceSetConstraintsNone replaces the
    // whole set.
    enemy->rigidBody->SetConstraints(WithoutPositionFreeze(enemy->rigidBody->Constraints(), x, y, z));
}

void Death::Fields(FieldVisitor& v) {
    EnemyScript::Fields(v);
    v("onDeath", onDeath);
}

void Death::Update() {
    // Being grabbed counts as the end only when orHeld_ is set; being killed always does.
    if (!enemy || !(enemy->killed || (orHeld_ && enemy->isGrabbed))) return;
    // Disabled before the event, so a listener that enables the script again is not overruled.
    SetEnabled(false);
    onDeath.Invoke();
}

void EnemyDeadEvent::Fields(FieldVisitor& v) {
    EnemyScript::Fields(v);
    v("targetObj", targetObj);
}

void EnemyDeadEvent::Update() {
    if (!enemy || !enemy->killed) return;
    if (targetObj) targetObj->SetActive(true);
    // Runs even when targetObj is unset, so the polling ends with the death either way.
    SetEnabled(false);
}

void DeadWithSpark::Fields(FieldVisitor& v) {
    EnemyScript::Fields(v);
    v("effect", effect);
}

void DeadWithSpark::Update() {
    // Follows killed in both directions and does not disable itself: an effect left active on a
    // living enemy is hidden at the first Update. SetActive is called only when the state differs.
    if (enemy && effect && effect->ActiveSelf() != enemy->killed) effect->SetActive(enemy->killed);
}

void EnemyTrigger::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("onTriggerEnter", onTriggerEnter);
}

void EnemyTrigger::OnTriggerEnter(Collider& other) {
    // Only the collider's own node is searched, so a collider on a child of the enemy does not
    // raise the event.
    if (other.node()->GetComponent<Enemy>()) onTriggerEnter.Invoke(other);
}

void AngerEnemy::Fields(FieldVisitor& v) {
    EnemyScript::Fields(v);
    v("pupilList", pupilList);
    v("redEyeMaterial", redEyeMaterial);
    v("angryAnimationName", angryAnimationName);
    v("headCostume", headCostume);
    v("headCostumeRedEyeBase", headCostumeRedEyeBase);
}

bool AngerEnemy::isKilled() const {
    return enemy && enemy->killed;
}

void AngerEnemy::GetAngry() {
    // Dead and held enemies are left as they are, so calling this on a whole group is fine.
    if (!enemy || enemy->killed || enemy->isGrabbed) return;
    enemy->look = true;
    enemy->lookWhenOtherDead = false;
    // Every material slot is overwritten and at least one is made: three slots give three red
    // materials, none gives one.
    for (auto& pupil : pupilList)
        if (pupil) pupil->materials.assign(std::max<size_t>(1, pupil->materials.size()), redEyeMaterial);
    enemy->ChangeAnimation(angryAnimationName);
    // The red base appears only while the costume still has a Joint on its node.
    if (headCostume && headCostume->GetComponent<Joint>() && headCostumeRedEyeBase)
        headCostumeRedEyeBase->SetActive(true);
}

void AngerStage::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("enemyList", enemyList);
    v("darkRoom", darkRoom);
}

void AngerStage::AngerAll() {
    // Worked out before anyone is angered. An entry without an enemy counts as living here,
    // because isKilled() is false for it.
    const bool anyAlive =
        std::any_of(enemyList.begin(), enemyList.end(), [](auto& e) { return e && !e->isKilled(); });
    if (anyAlive && darkRoom) darkRoom->SetActive(true);
    for (auto& e : enemyList)
        if (e) e->GetAngry();
}

void Charge::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("enemyParent", enemyParent);
    v("onEndCharge", onEndCharge);
}

void Charge::Awake() {
    enemy_ = GetComponent<Enemy>();
}

void Charge::Start() {
    // The handle is kept so that OnEndCharge can cancel the wait.
    wait_ = StartRoutine(CoWaitForDeath());
}

Routine Charge::CoWaitForDeath() {
    // A missing enemy ends the wait too, and the next line then leaves without killing anyone.
    co_yield WaitUntil{[this] { return !enemy_ || enemy_->killed; }};
    if (!enemy_ || !enemyParent) co_return;
    // Walks a copy of the list, so Kill may change the parent's own list without upsetting the
    // loop. Each enemy is struck against its own forward axis.
    for (auto& e : std::vector<Ref<Enemy>>(enemyParent->enemies))
        if (e) e->Kill(Enemy::KillType::Punch, Vec3(0.0f), -e->node()->Forward(), 10);
}

void Charge::OnEndCharge() {
    // Once the charge has ended, this enemy's death no longer takes the others with it.
    StopRoutine(wait_);
    onEndCharge.Invoke();
}

void Shield::Fields(FieldVisitor& v) {
    EnemyScript::Fields(v);
    v("disableDuration", disableDuration);
}

void Shield::OnCollisionEnter(const Collision& collision) {
    Log::Info("盾がナグラれた： " + (collision.node ? collision.node->Name() : std::string()));
    // struck_ is not cleared again, so only the first hit opens the gap; a hit without an enemy or
    // collider does not use it up.
    if (struck_ || !enemy || !enemy->collider) return;
    struck_ = true;
    // The callback holds its own Ref and tests it again, because the collider may be gone by the
    // time the delay ends.
    Ref<Collider> body = enemy->collider;
    body->SetEnabled(false);
    Tween::DelayedCall(disableDuration, [body] {
        if (body) body->SetEnabled(true);
    }).SetOwner(this);
}

void GokiEvent::Death() {
    if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger("dead");
}

void GokiEvent::Lost() {
    world().Destroy(node());
}

void HotAirBalloonBird::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("flySpeed", flySpeed);
}

void HotAirBalloonBird::Awake() {
    if (Animator* animator = GetComponent<Animator>()) {
        animator->Play("Fly");
        animator->Play("Eyes_Blink");
    }
}

void HotAirBalloonBird::Update() {
    if (!dead_) node()->SetPosition(node()->Position() + node()->Forward() * flySpeed * Time::DeltaTime());
}

void HotAirBalloonBird::SetDead() {
    if (dead_) return;
    dead_ = true;
    if (Animator* animator = GetComponent<Animator>()) {
        animator->Play("Death");
        animator->Play("Eyes_Dead");
    }
    // Update has stopped moving the node by now, so freeing the constraints leaves the fall to
    // physics.
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetConstraints(RigidbodyConstraints::None);
}

void EnemyDeadCarEvent::Fields(FieldVisitor& v) {
    EnemyScript::Fields(v);
    v("GE", GE);
}

void EnemyDeadCarEvent::Update() {
    if (!enemy || !enemy->killed) return;
    // A push already under way is not started again, yet the script still disables itself below,
    // so the death is used up.
    if (GE && !GE->IsPushing()) GE->ObjAddForce();
    SetEnabled(false);
}

void Chira::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("head", head);
    v("isLooking", isLooking);
}

void Chira::Awake() {
    // The camera's node is taken once; a later change of main camera is not followed.
    if (Camera* camera = Camera::Main()) lookPoint_ = camera->node();
    if (head) restRotation_ = head->LocalRotation();
}

void Chira::Start() {
    StartRoutine(CoGlance());
}

Routine Chira::CoGlance() {
    // Drawn once per instance: each head keeps a steady beat, while several of them fall out of
    // step.
    const float interval = Random::Range(0.5f, 1.5f);
    while (true) {
        co_yield WaitRealSeconds{interval};
        if (!head) co_return;
        // isLooking tells the pose held until now: true turns the head back to rest, false turns
        // it to the camera. The flag flips even without a look point, and the head then simply
        // stays at rest.
        if (isLooking) {
            head->SetLocalRotation(restRotation_);
        } else if (lookPoint_) {
            head->LookAt(lookPoint_->Position());
        }
        isLooking = !isLooking;
    }
}

void DelayedClipScript::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("animationName", animationName);
    v("delayAnimation", delayAnimation);
}

// Only prepares the override; the animator keeps its controller until the delay has passed.
// Without an animator or controller override_ stays null and PlayAfterDelay changes nothing.
void DelayedClipScript::Start() {
    Animator* animator = GetComponent<Animator>();
    if (!animator || !animator->RuntimeController()) return;
    std::shared_ptr<AnimationClip> clip = Resources::Load<AnimationClip>("Animations/" + animationName);
    // A clip that cannot be loaded under the given name is replaced by the walk.
    if (!clip) clip = Resources::Load<AnimationClip>("Animations/Walk");
    override_ = std::make_shared<AnimatorOverrideController>(animator->RuntimeController());
    override_->Set("Default", clip);
}

void DelayedClipScript::PlayAfterDelay() {
    Tween::DelayedCall(delayAnimation, [this] {
        Animator* animator = GetComponent<Animator>();
        if (!animator || !override_) return;
        // The order matters: the new controller goes in first, Rebind then binds to it,
        // Evaluate(0) applies a pose without advancing time, and Play starts the clip from its
        // beginning.
        animator->SetRuntimeController(override_);
        animator->Rebind();
        animator->Evaluate(0);
        animator->Play("Default", 0, 0);
    }).SetOwner(this);
}

void Landing::Fields(FieldVisitor& v) {
    DelayedClipScript::Fields(v);
    v("ground_name", ground_name);
}

void Landing::OnCollisionEnter(const Collision& collision) {
    // Only the first contact with a node of exactly this name counts; later bounces do not restart
    // the clip.
    if (landed_ || !collision.node || collision.node->Name() != ground_name) return;
    landed_ = true;
    PlayAfterDelay();
}

void EnemyWipeoutAnimatorHandler::Fields(FieldVisitor& v) {
    DelayedClipScript::Fields(v);
    v("enemy_parent", enemy_parent);
    v("fireCount", fireCount);
}

void EnemyWipeoutAnimatorHandler::Update() {
    if (triggered_ || !enemy_parent) return;
    // Null entries and killed enemies are not counted. With fireCount 2 and three living the
    // script waits, and the next death sets it off; with 0 it waits for the last one.
    const auto living = std::count_if(enemy_parent->enemies.begin(), enemy_parent->enemies.end(),
                                      [](auto& e) { return e && !e->killed; });
    if (fireCount < living) return;
    triggered_ = true;
    PlayAfterDelay();
}

void Hen::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("radius", radius);
    v("speed", speed);
}

void Hen::Awake() {
    // The circle is laid round the place where the hen stands at Awake.
    centre_ = node()->Position();
}

void Hen::FixedUpdate() {
    if (grabbed_) return;
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) return;
    const float t = static_cast<float>(Time::SinceStart());
    // Computed from the total time, not added up step by step, so errors do not build up. speed is
    // in radians per second: at 1 a lap takes about 6.28 seconds, and at time 0 the target lies
    // radius units along z from the centre.
    const Vec3 position = centre_ + Vec3(radius * std::sin(t * speed), 0, radius * std::cos(t * speed));
    body->MovePosition(position);
    // Its right side faces out along the position vector, so it walks the circle head first.
    const Vec3 right(position.x, 0, position.z);
    if (position.x > -5.5f && glm::length(right) > 1e-4f) {
        // The length test above keeps a vector near zero out of normalize, which would divide by
        // its length.
        const Vec3 r = glm::normalize(right);
        body->MoveRotation(Math::LookRotation(Vec3(-r.z, 0, r.x)));
    }
}

void Hen::OnGrab() {
    // Nothing in this class clears the flag, so the hen does not return to its circle after being
    // let go.
    grabbed_ = true;
    if (Animator* animator = GetComponent<Animator>()) animator->SetEnabled(false);
}
