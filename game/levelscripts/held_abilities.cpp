/*
 * Turns an orb from a pickup into something carried by the hand. The first Player-layer collider
 * to touch it leads to Collect(), which gives the palm to the ability; after that Update() keeps
 * the ability at the palm and later triggers are passed on as grabs. The ability remembers the
 * parts it has marked.
 */
#include "game/levelscripts/held_abilities.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"

void PlayerAbility::SetCollisionInfo(Node* palmTransform) {
    palm_ = palmTransform;
}

void PlayerAbility::SetAbility() {
    if (palm_) node()->SetPosition(palm_->Position() + positionOffset);
}

void PlayerAbility::OnGrab(Node* targetTransform) {
    if (!targetTransform) return;
    // A part that leaves and enters again keeps its single effect. It is remembered even when no
    // effect is set.
    if (std::find(marked_.begin(), marked_.end(), targetTransform) != marked_.end()) return;
    marked_.emplace_back(targetTransform);
    Log::Info("OnGrab" + targetTransform->Name());
    if (!effectTransform) return;
    if (Node* effect = effectTransform->Instantiate(world(), targetTransform)) {
        effect->SetLocalPosition(Vec3(0.0f));
    }
}

void PlayerAbility::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("positionOffset", positionOffset);
    v("effectTransform", effectTransform);
}

void PlayerGrabAbilitySetter::OnTriggerEnter(Collider& other) {
    Node* entering = other.node();
    if (!collected_) {
        if (entering->Layer() == Layers::Player) Collect(*entering);
        return;
    }
    // Only a collected orb rides with the hand, so only then does what it meets count as grabbed;
    // the hand's own grabbers are character joints too.
    if (ability && entering->Layer() != Layers::Player && entering->GetComponent<CharacterJoint>())
        ability->OnGrab(entering);
}

void PlayerGrabAbilitySetter::Collect(Node& collector) {
    collected_ = true;
    if (orbMeshParent) orbMeshParent->SetActive(false);
    Node* palm = collector.FindDeep(palmName);
    // A missing palm does not undo the pickup: the ability receives null and SetAbility() then
    // leaves its node where it is.
    if (!palm) Log::Warning("PlayerGrabAbilitySetter: no \"{}\" under \"{}\"", palmName, collector.Name());
    if (ability) ability->SetCollisionInfo(palm);
    // A tween still running on the orb would compete with the position set each frame.
    Tween::KillTweensOf(node());
    node()->SetLayer(Layers::NonTarget);
}

void PlayerGrabAbilitySetter::Update() {
    if (collected_ && ability) ability->SetAbility();
}

void PlayerGrabAbilitySetter::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("orbMeshParent", orbMeshParent);
    v("palmName", palmName);
    v("ability", ability);
}
