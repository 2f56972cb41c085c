/*
 * Runs the hand through its states: a press takes EmptyHanded to Grab, where the body shakes and
 * aims; the release launches it at the target, and a catch on the way out makes the state Grabbed,
 * until the next release throws. Work passes on through coroutines and the callbacks of the shared
 * `tween`, which a new aim, launch or throw completes first. While `isGrabbing` holds, a coroutine
 * closes the catch's joints after each physics step. Init wires the collision relay that catching
 * depends on, so it has to come first.
 */
#include "game/player/hand.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/fracture/fracture.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/haptics.h"
#include "engine/render/trail_renderer.h"
#include "engine/tween/sequence.h"
#include "game/enemies/enemy.h"
#include "game/flow/effect_manager.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "game/gimmicks/breakable.h"
#include "game/gimmicks/common_gimmick.h"
#include "game/gimmicks/gimic.h"
#include "game/player/grab_point.h"
#include "game/player/grab_trigger.h"
#include "game/player/input_manager.h"
#include "game/player/ithrowable_object.h"
#include "game/player/object_hit_effect.h"
#include "game/player/rigidbody_event.h"
#include "game/player/throwable_object.h"
#include "game/progress/ab_tests.h"

namespace {
// Hashed once for every hand.
const int32_t kTriggerIdle = Animator::StringToHash("triggerIdle");
const int32_t kTriggerGrabReady = Animator::StringToHash("triggerGrabReady");
const int32_t kTriggerGrabbing = Animator::StringToHash("triggerGrabbing");
const int32_t kTriggerGrab = Animator::StringToHash("triggerGrab");
const int32_t kTriggerGrabLaunch = Animator::StringToHash("triggerGrabLaunch");

// A full punch takes 0.1 s out, 0.1 s waiting and 0.12 s back: 0.32 s.
constexpr float kLaunchTime = 0.1f;
constexpr float kReturnDelay = 0.1f;
constexpr float kReturnTime = 0.12f;
/// Hit effects on the path play this far before the hand gets there.
constexpr float kPathEffectLead = 0.15f;
// Attach puts this on the held grab bodies; CoThrow swaps it for kReleasedDrag before the throw,
// whose force it would otherwise swallow.
constexpr float kHoldDrag = 1000.0f;
/// How far (m) a joint of a held catch may open before its outer body is moved back.
constexpr float kHoldSlack = 0.02f;
constexpr float kReleasedDrag = 0.3f;

/// A joint anchor in world space, where the body stands now (moves since the last step included).
Vec3 AnchorAt(const Rigidbody& body, Vec3 local) {
    // The node may lag behind its body, so the difference is added: node at x 1, body at 1.2 and
    // anchor at 1.5 give 1.7. The rotation used is the node's.
    const Node& n = *body.node();
    return n.TransformPoint(local) + body.Position() - n.Position();
}

void Connect(CharacterJoint* joint, Rigidbody* body) {
    if (!joint) return;
    // Connected before it is enabled, because an enabled joint without a body would hold to the
    // world.
    joint->SetConnectedBody(body);
    joint->SetEnabled(true);
}
}  // namespace

void Hand::Init(Level& lvl, Node* player, float force) {
    level = &lvl;
    // All layers but the player's own, so the launch ray does not meet the player.
    nonPlayerLayerMask = ~(1u << Layers::Player);
    if (rigidbody) {
        // Collisions are reported on the body's node, so a relay there passes them to this
        // component.
        auto* relay = rigidbody->node()->AddComponent<RigidbodyEvent>();
        relay->onCollisionEnter = [this](const Collision& c) { OnRigidbodyCollisionEnter(c); };
        const Vec3 s = rigidbody->node()->LocalScale();
        // Scale (1, 1, 1) becomes (-1, 1, -1). It is worked out once from the unflipped scale, so
        // setting it again later does not flip back; a second Init after that would.
        flipScale = Vec3(-s.x, s.y, -s.z);
    }
    playerTrans = player;
    handState = HandState::EmptyHanded;
    throwForce = force;
    // A throw's sequence (and the next, should one start before the last is recycled) finds room.
    Sequence::Reserve(world(), 2, 8);
    if (!enableTrail) SetTrailTime(0);
}

// A throw does not clear the reference, so this gives the last catch for as long as it exists;
// whether it is still held is told by `isGrabbing`.
IThrowableObject* Hand::GrabbedThrowable() const {
    return dynamic_cast<IThrowableObject*>(grabbedThrowable_.Get());
}

void Hand::JustPointerDown() {
    // A press with a catch in hand is ignored; it is the release after it that throws.
    if (handState != HandState::EmptyHanded) return;
    if (animator) animator->SetTrigger(kTriggerGrabReady);
    handState = HandState::Grab;
    TargetGrab();
}

// OnReturned calls this too, and there it acts only if a press during the return has already set
// the state to Grab.
void Hand::TargetGrab() {
    if (handState != HandState::Grab || !rigidbody) return;
    tween.Complete();
    // The shake loops without end, so it is killed, not completed.
    shakeTween.Kill();
    Node* body = rigidbody->node();
    shakeTween = Tween::ShakePosition(body, 0.1f, 0.1f, 10, 90.0f, false, true).SetLoops(-1);
    body->SetLocalScale(flipScale);
    // Starts from the ready position each time, so offsets left by an earlier shake do not add up.
    // The aim is kept.
    if (resetTransform) PlaceBody(resetTransform->Position(), body->Rotation());
    canMove = true;
    // Off while aiming, so nothing is caught before the launch switches it on again.
    if (collider) collider->SetEnabled(false);
    onGrab.Invoke();
}

void Hand::PointerDown(Vec3 targetPos) {
    if (handState != HandState::Grab || !canMove || !rigidbody) return;
    // Turns only the node; CoGrab works out the launch rotation afresh and gives it to the body as
    // well.
    rigidbody->node()->LookAt(targetPos, playerTrans ? playerTrans->Up() : Vec3(0, 1, 0));
}

// A release while EmptyHanded does nothing. A catch sets Grabbed during the flight, so even an
// early release throws.
void Hand::JustPointerUp(Vec3 targetPos) {
    if (handState == HandState::Grabbed)
        Throw(targetPos);
    else if (handState == HandState::Grab)
        Grab(targetPos);
}

void Hand::Grab(Vec3 targetPos) {
    StartRoutine(CoGrab(targetPos));
    if (animator) animator->SetTrigger(kTriggerGrabbing);
    if (enableTrail) SetTrailTime(TRAIL_TIME);
}

// Has no wait inside: it sets up the launch and ends, and the tween's callbacks do the rest.
Routine Hand::CoGrab(Vec3 targetPos) {
    tween.Complete();
    shakeTween.Kill();
    punching_ = true;
    if (!rigidbody || !resetTransform) co_return;
    rigidbody->node()->SetLocalScale(flipScale);
    const Vec3 start = resetTransform->Position();
    PlaceBody(start, Math::LookRotation(targetPos - start));

    // Keeps PointerDown from turning the hand in flight, while the collider comes on so that the
    // launch can catch.
    canMove = false;
    if (collider) collider->SetEnabled(true);
    if (audioSource && punchSe) audioSource->PlayOneShot(punchSe.Shared());
    // Each launch gets its own number. An enemy stamped 4 can be caught by launch 5, is then
    // stamped 5, and further contacts of that launch pass it by.
    ++punchId;
    onStartPunch.Invoke();

    // Moves in physics steps, so the body meets colliders on its way.
    tween = Tween::Move(rigidbody.Get(), targetPos, kLaunchTime)
                .SetEase(Ease::OutCubic)
                .SetUpdate(UpdateType::Fixed)
                .OnComplete([this] { OnExtended(); });

    launchStart_ = start;
    pathEffectCount_ = 0;
    const float distance = Math::Distance(start, targetPos);
    const Vec3 direction = Math::Normalized(targetPos - start);
    if (direction != Vec3(0.0f)) {
        // The ray starts ahead of the hand, so distances come out shorter by the lead: a surface 2
        // m away is stored as 1.85 and plays when the hand has travelled 1.85 m. Surfaces nearer
        // than the lead are passed over.
        const Ray ray{start + kPathEffectLead * direction, direction};
        const int hits = Physics::RaycastNonAlloc(ray, rayHits, distance, nonPlayerLayerMask);
        for (int i = 0; i < hits; ++i) {
            const RaycastHit& hit = rayHits[static_cast<size_t>(i)];
            ObjectHitEffect* effect =
                hit.collider ? hit.collider->node()->GetComponent<ObjectHitEffect>() : nullptr;
            // Each hit can add one entry, so `pathEffects_` needs at least as many places as
            // `rayHits`.
            if (effect)
                pathEffects_[static_cast<size_t>(pathEffectCount_++)] = {hit.point, hit.normal, hit.distance,
                                                                         effect};
        }
    }
    if (pathEffectCount_ > 0) tween.OnUpdate([this] { OnLaunchUpdate(); });
    co_return;
}

// Plays what has been reached and packs the rest to the front. With 1 m travelled, entries at 0.5,
// 1.8 and 0.9 leave just 1.8, in slot 0. `kept` never passes `i`, so no unread entry is
// overwritten.
void Hand::OnLaunchUpdate() {
    const float travelled = Math::Distance(launchStart_, rigidbody->Position());
    int kept = 0;
    for (int i = 0; i < pathEffectCount_; ++i) {
        PathEffect& e = pathEffects_[static_cast<size_t>(i)];
        if (e.distance <= travelled) {
            if (e.effect) e.effect->Play(e.point, e.normal);
        } else {
            pathEffects_[static_cast<size_t>(kept++)] = e;
        }
    }
    pathEffectCount_ = kept;
}

void Hand::OnExtended() {
    onExtendedPunch.Invoke();
    // Nothing can be caught on the way back.
    if (collider) collider->SetEnabled(false);
    // A catch made on the way out has already changed the state, so the hand brings it to the
    // holding position instead of the ready one.
    Node* back = handState == HandState::Grabbed ? grabbedTransform.Get() : resetTransform.Get();
    if (rigidbody && back) {
        tween = Tween::Move(rigidbody.Get(), back->Position(), kReturnTime)
                    .SetDelay(kReturnDelay)
                    .SetEase(Ease::InCubic)
                    .SetUpdate(UpdateType::Fixed)
                    .OnComplete([this] { OnReturned(); });
    }
    if (handState == HandState::Grab) {
        if (animator) animator->SetTrigger(kTriggerIdle);
        // Set before the hand is back, so a press during the return already counts.
        handState = HandState::EmptyHanded;
    } else if (handState == HandState::Grabbed) {
        if (animator) animator->SetTrigger(kTriggerGrab);
        // Raised at full reach, not at the moment of contact.
        onGrabbing.Invoke();
    }
    if (enableTrail) SetTrailTime(0);
}

void Hand::OnReturned() {
    punching_ = false;
    if (Main::instance && Main::instance->input && Main::instance->input->pointerDown) TargetGrab();
    onCompletePunch.Invoke();
}

void Hand::OnRigidbodyCollisionEnter(const Collision& collision) {
    // Without contact points the hand's own position stands in.
    const Vec3 contact =
        collision.contacts.empty() ? rigidbody->Position() : collision.contacts.front().point;
    Node* other = collision.node.Get();
    Rigidbody* otherBody = collision.rigidbody.Get();
    // Fragments of shattered things are neither caught nor felt, and cause no hit stop.
    if (otherBody && !otherBody->node()->CompareTag(Fracture::FragmentTag)) {
        Node* bodyNode = otherBody->node();
        IThrowableObject* throwable = bodyNode->GetComponentInParent<IThrowableObject>();
        GrabTrigger* grabTrigger = bodyNode->GetComponentInParent<GrabTrigger>();
        if (throwable && throwable->Type() == ThrowableType::Object) {
            if (auto* object = dynamic_cast<ThrowableObject*>(throwable); object && !isGrabbing) {
                Attach(*object, contact);
                object->SetGrabbed();
                if (grabTrigger) grabTrigger->OnGrab();
            }
        } else {
            Enemy* enemy = bodyNode->GetComponentInParent<Enemy>();
            // An enemy that is not initialised yet is treated as an ordinary body: it gets the hit
            // effect and is not caught.
            if (enemy && !enemy->Initialized()) enemy = nullptr;
            const bool caughtThisLaunch = enemy && enemy->punchId >= punchId;
            if (!enemy) {
                if (level && level->Effect()) level->Effect()->SetWorld("HitEffect_A", contact);
            } else if (!caughtThisLaunch && !isGrabbing) {
                enemy->punchId = punchId;
                enemy->SetGrabbed();
                Attach(*enemy, contact);
                if (grabTrigger) grabTrigger->OnGrab();
            }
        }
        if (!Log::IsEditor()) Haptics::PlayEmphasis(0.2f, 0.0f);
        // A breakable shatters with a hit stop of 0.2; other bodies get 0.1.
        if (bodyNode->GetComponent<Breakable>()) {
            HitSE(breakSE);
            Fracture::Shatter(*bodyNode);
            if (level) level->HitStop(0.2f);
        } else if (level) {
            level->HitStop(0.1f);
        }
    }
    // Outside the body check above, so gimmicks without a rigidbody react as well.
    if (other) {
        if (Gimic* gimic = other->GetComponent<Gimic>()) gimic->OnGimic();
        if (CommonGimmick* gimmick = other->GetComponent<CommonGimmick>()) gimmick->OnHandContact(collision);
    }
}

// Returns false before anything is changed when the throwable offers no grab point.
bool Hand::Attach(IThrowableObject& throwable, Vec3 contact) {
    GrabPoint* point = throwable.GetNearestGrabPoint(contact);
    if (!point) return false;
    Connect(topGrabber.Get(), point->TopPoint());
    Connect(bottomGrabber.Get(), point->BottomPoint());
    grabbedThrowable_ = dynamic_cast<Component*>(&throwable);
    grabbedRigidbody = point->TopPoint();
    grabbedRigidbody2 = point->BottomPoint();
    for (Rigidbody* body : {grabbedRigidbody.Get(), grabbedRigidbody2.Get()}) {
        if (!body) continue;
        body->SetDrag(kHoldDrag);
        body->SetAngularDrag(kHoldDrag);
    }
    grabPoint = point;
    isGrabbing = true;
    handState = HandState::Grabbed;
    // Started after `isGrabbing` is set, or its loop would end at once.
    StartRoutine(CoKeepCatchAtHand());
    return true;
}

Routine Hand::CoKeepCatchAtHand() {
    while (isGrabbing) {
        co_yield WaitFixedStep{};
        // Asked again, since a throw may have let go during the wait.
        if (isGrabbing) KeepCatchAtHand();
    }
}

void Hand::KeepCatchAtHand() {
    // Joints alone cannot drag a ten-body ragdoll at the hand's return speed (metres per step):
    // the bones behind the held one trail and the ragdoll tears apart. So after each step every
    // joint of the catch that has come apart is closed again by moving its outer body, from the
    // held grab point outwards; the joints themselves only hold the pose.
    Rigidbody* held = grabbedRigidbody.Get();
    auto* catchComponent = dynamic_cast<Component*>(GrabbedThrowable());
    if (!held || !catchComponent) return;
    catchComponent->node()->GetComponentsInChildren(catchJoints_);
    // The held body is the fixed start: it is never moved itself.
    placed_.assign(1, held);
    bool moved = false;
    // Each pass settles the joints next to what is already placed; a ragdoll is a shallow tree.
    for (bool grew = true; grew;) {
        grew = false;
        for (Joint* joint : catchJoints_) {
            Rigidbody* self = joint->node()->GetComponent<Rigidbody>();
            Rigidbody* other = joint->ConnectedBody();
            if (!self || !other || !joint->Enabled()) continue;
            const bool selfPlaced = std::find(placed_.begin(), placed_.end(), self) != placed_.end();
            const bool otherPlaced = std::find(placed_.begin(), placed_.end(), other) != placed_.end();
            // With both ends placed there is nothing left to settle; with neither, the joint waits
            // for a later pass.
            if (selfPlaced == otherPlaced) continue;
            Rigidbody* outer = selfPlaced ? other : self;
            const Vec3 gap = AnchorAt(*other, joint->ConnectedAnchor()) - AnchorAt(*self, joint->Anchor());
            if (Math::Length(gap) > kHoldSlack && !outer->IsKinematic()) {
                // The gap runs from `self` to `other`. With anchors at x 1 and 1.05 it is 0.05,
                // over the slack: a placed `self` makes `other` move by -0.05, a placed `other`
                // makes `self` move by +0.05.
                outer->SetPosition(outer->Position() + (selfPlaced ? -gap : gap));
                moved = true;
            }
            // Counted as placed even if it did not move, so the walk goes on beyond it. Each body
            // enters once, which ends the loop.
            placed_.push_back(outer);
            grew = true;
        }
    }
    catchJoints_.clear();
    if (!moved) return;
    // Nodes show the new poses this frame. Parents first: a bone node carries the ones below it.
    catchComponent->node()->GetComponentsInChildren(placed_);
    for (Rigidbody* body : placed_)
        if (!body->IsKinematic()) body->node()->SetPosition(body->Position());
    placed_.clear();
}

void Hand::HitSE(const AssetRef<AudioClip>& clip) {
    if (!audioSource) return;
    audioSource->pitch = Random::Range(0.9f, 1.1f);
    if (clip) audioSource->PlayOneShot(clip.Shared());
}

void Hand::Throw(Vec3 targetPos) {
    Log::Info("投げた瞬間");
    StartRoutine(CoThrow(targetPos));
}

Routine Hand::CoThrow(Vec3 targetPos) {
    tween.Complete();
    shakeTween.Kill();
    const float pullback = AbTests::PullbackSpeed;
    punching_ = true;
    canMove = false;
    throwRunning_ = true;
    if (!rigidbody || !pullbackTransformForInstantThrow || !grabbedTransform || !resetTransform) co_return;

    // Taken once at the start, so the player turning during the swing does not bend it.
    throwBase_ = playerTrans ? playerTrans->LocalRotation() : Math::Identity();
    Rigidbody* body = rigidbody.Get();
    // Three stretches: back over `pullback` seconds, a pause of 0.05 s, then forward in 0.12 s.
    // Each Join runs the rotation beside the move before it.
    Sequence throwSequence = Sequence::Create();
    throwSequence
        .Append(
            Tween::Move(body, pullbackTransformForInstantThrow->Position(), pullback).SetEase(Ease::OutCubic))
        .Join(Tween::Float(0.0f, 1.0f, pullback,
                           [this](float v) {
                               // The angles go from (0, 10, -90) to (-70, 0, 0); the forward swing
                               // starts at that same (-70, 0, 0) and ends at zero, so there is no
                               // jump between them.
                               rigidbody->MoveRotation(throwBase_ *
                                                       Math::Euler(-70 * v, 10 - 10 * v, 90 * v - 90));
                           })
                  .SetEase(Ease::OutCubic))
        .AppendInterval(0.05f)
        .Append(Tween::Move(body, grabbedTransform->Position(), 0.12f).SetEase(Ease::InCubic))
        .Join(Tween::Float(
                  0.0f, 1.0f, 0.12f,
                  [this](float w) { rigidbody->MoveRotation(throwBase_ * Math::Euler(70 * w - 70, 0, 0)); })
                  .SetEase(Ease::InCubic))
        .OnComplete([this] { throwRunning_ = false; });
    throwSequence.SetUpdate(UpdateType::Fixed);

    Log::Info("投げ");
    if (animator) animator->SetTrigger(kTriggerGrabLaunch);
    // The sequence's completion callback clears the flag; the release must wait for the end of the
    // swing.
    co_yield WaitUntil{[this] { return !throwRunning_; }};

    if (audioSource && punchSe) audioSource->PlayOneShot(punchSe.Shared());
    if (IThrowableObject* throwable = GrabbedThrowable()) {
        // Stops what the swing gave the catch and lets one physics step pass, so the throw starts
        // from a still body.
        throwable->KillVelocity();
        co_yield WaitFixedStep{};
    }

    for (Rigidbody* held : {grabbedRigidbody.Get(), grabbedRigidbody2.Get()}) {
        if (!held) continue;
        held->SetDrag(kReleasedDrag);
        held->SetAngularDrag(kReleasedDrag);
    }
    // Ends the joint-closing coroutine, which would otherwise pull the catch back to the grab
    // point.
    isGrabbing = false;
    // A unit direction from the held body, not from the hand, to the target; the strength is
    // passed separately as `throwForce`.
    const Vec3 force =
        grabbedRigidbody ? Math::Normalized(targetPos - grabbedRigidbody->Position()) : Vec3(0.0f);
    // Fetched anew, because the catch may have been destroyed during the step waited above.
    IThrowableObject* throwable = GrabbedThrowable();
    if (throwable) {
        // Formatted in place: a throw logs without the heap.
        const Vec3 from = grabbedRigidbody ? grabbedRigidbody->Position() : Vec3(0.0f);
        const Vec3 held = grabbedTransform->Position();
        Log::Info(
            "xx ({:.2f}, {:.2f}, {:.2f}), ({:.2f}, {:.2f}, {:.2f}), ({:.2f}, {:.2f}, {:.2f}), ({:.2f}, "
            "{:.2f}, {:.2f})",
            targetPos.x, targetPos.y, targetPos.z, from.x, from.y, from.z, force.x, force.y, force.z, held.x,
            held.y, held.z);
        throwable->Throw(grabbedTransform->Position(), force, throwForce);
        onThrow.Invoke();
    }
    // No wait lies between the throw and this, so the joints are off before the next step. It runs
    // even if the catch is gone.
    ReleaseJoints();
    if (auto* enemy = dynamic_cast<Enemy*>(throwable)) enemy->SetDead(false);

    handState = HandState::EmptyHanded;
    tween = Tween::Move(body, resetTransform->Position(), 0.1f).SetEase(Ease::OutCubic);
    const Quat facing = Math::LookRotation(playerTrans ? playerTrans->Forward() : Vec3(0, 0, 1),
                                           playerTrans ? playerTrans->Up() : Vec3(0, 1, 0));
    body->node()->SetRotation(facing);
    body->SetRotation(facing);
}

// Attach connects just the top and bottom grabbers; the others are released here too, so the hand
// ends free whichever were in use.
void Hand::ReleaseJoints() {
    Joint* joints[] = {topGrabber.Get(), bottomGrabber.Get(), fixerGrabber.Get(), fixedJointGrabber.Get(),
                       configurableJointGrabber.Get()};
    for (Joint* joint : joints) {
        if (!joint) continue;
        // Unconnected joints hold to the world: switched off instead.
        joint->SetConnectedBody(nullptr);
        joint->SetEnabled(false);
    }
}

// Needs `rigidbody`, which the callers check. Node and body both get the pose, and the move
// targets are set to it too, so that an earlier MovePosition cannot drag the body away in the next
// step.
void Hand::PlaceBody(Vec3 position, Quat rotation) {
    rigidbody->node()->SetPositionAndRotation(position, rotation);
    rigidbody->SetPosition(position);
    rigidbody->SetRotation(rotation);
    rigidbody->MovePosition(position);
    rigidbody->MoveRotation(rotation);
}

void Hand::SetTrailTime(float seconds) {
    if (trail) trail->time = seconds;
}

void Hand::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("animator", animator);
    v("trail", trail);
    v("TRAIL_TIME", TRAIL_TIME);
    v("enableTrail", enableTrail);
    v("rigidbody", rigidbody);
    v("collider", collider);
    v("resetTransform", resetTransform);
    v("audioSource", audioSource);
    v("punchSe", punchSe);
    v("breakSE", breakSE);
    v("topGrabber", topGrabber);
    v("bottomGrabber", bottomGrabber);
    v("fixerGrabber", fixerGrabber);
    v("fixedJointGrabber", fixedJointGrabber);
    v("configurableJointGrabber", configurableJointGrabber);
    v("grabbedTransform", grabbedTransform);
    v("pullbackTransformForInstantThrow", pullbackTransformForInstantThrow);
    v("throwForce", throwForce);
}
