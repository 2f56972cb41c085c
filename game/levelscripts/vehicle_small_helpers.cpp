/*
 * Five independent helpers that mostly change their node once. PartnerDieFight polls for its
 * partner's death, KutaCat prepares a ragdoll in Start and releases it in GrabCat, ScaleAnimation
 * starts a tween, and the last two hide things in Awake.
 */
#include "game/levelscripts/vehicle_small_helpers.h"

#include "engine/anim/animator.h"
#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"
#include "game/enemies/enemy.h"

void PartnerDieFight::Awake() {
    animator_ = node()->GetComponent<Animator>();
    enemy_ = node()->GetComponent<Enemy>();
}

void PartnerDieFight::Update() {
    // The active particle node doubles as the once-only flag: it is switched off just below, which
    // stops this block from running again on the next frame.
    if (!animator_ || !partner || !partner->killed || !loveParticle || !loveParticle->node()->ActiveSelf())
        return;
    loveParticle->node()->SetActive(false);
    animator_->SetBool("Fight", true);
    if (enemy_) enemy_->look = true;
    Tween::LocalRotate(node(), Vec3(0, 180, 0), 1.0f);
}

void PartnerDieFight::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("partner", partner);
    v("loveParticle", loveParticle);
}

void KutaCat::Start() {
    animator_ = node()->GetComponent<Animator>();
    for (Rigidbody* body : node()->GetComponentsInChildren<Rigidbody>(true)) {
        // Kinematic bodies and disabled colliders leave the pose to the animator. The refs are
        // kept so that GrabCat can undo exactly this.
        body->SetIsKinematic(true);
        bodies_.emplace_back(body);
    }
    for (Collider* collider : node()->GetComponentsInChildren<Collider>(true)) {
        collider->SetEnabled(false);
        colliders_.emplace_back(collider);
    }
}

// Has an effect only after Start, which fills the lists it walks.
void KutaCat::GrabCat() {
    for (const Ref<Rigidbody>& body : bodies_)
        if (body) body->SetIsKinematic(false);
    for (const Ref<Collider>& collider : colliders_)
        if (collider) collider->SetEnabled(true);
    // A running animator would keep writing the bone poses over the ones physics produces.
    if (animator_) animator_->SetEnabled(false);
}

void ScaleAnimation::Start() {
    Tween tween = Tween::Scale(node(), Vec3(targetScale), animationDuration).SetEase(animationEase);
    // A count of -1 is the usual tween convention for repeating without end.
    if (isLoop) tween.SetLoops(-1, loopType);
}

void ScaleAnimation::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("targetScale", targetScale);
    v("animationDuration", animationDuration);
    v("animationEase", animationEase);
    v("isLoop", isLoop);
    v("loopType", loopType);
}

void HydeEditor::Awake() {
    // `set` defaults to false, so the node is hidden unless the scene data turns it on.
    node()->SetActive(set);
}

void HydeEditor::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("set", set);
}

void HydeRender::Awake() {
    // Only drawing stops; the node stays active, along with its children and other components.
    if (Renderer* renderer = node()->GetComponent<Renderer>()) renderer->SetEnabled(false);
}
