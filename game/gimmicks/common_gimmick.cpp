/*
 * Filters physics callbacks and polled throw states, and raises the scene event that belongs to
 * each flag set in triggerPoint. Collisions go through Passes, while trigger entries are first
 * counted per object and then filtered, with the exit callback lowering the same count. Grabs and
 * throws have no callback here: Update compares the watched object's state with the one last seen.
 * One contact may raise more than one event, since the flags are tested independently.
 */
#include "game/gimmicks/common_gimmick.h"

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/enemies/enemy.h"
#include "game/player/object_hit_effect.h"
#include "game/player/throwable_object.h"

namespace {
// Bit n of the mask stands for layer n, so layer must be 0 to 31. Mask 5 (binary 101) accepts
// layers 0 and 2: 5 >> 2 is 1, while 5 >> 1 is 2, whose lowest bit is 0.
bool InLayerMask(int32_t mask, int layer) {
    return ((static_cast<uint32_t>(mask) >> layer) & 1u) != 0;
}
}  // namespace

bool CommonGimmick::Has(TriggerPoint flag) const {
    return (static_cast<int32_t>(triggerPoint) & static_cast<int32_t>(flag)) != 0;
}

bool CommonGimmick::Passes(const Node& other, int32_t layerMask, ObjectDefinition::ObjectType typeMask,
                           bool logLayer) {
    // A definition on the node or a parent settles the answer alone; the layer mask is then not
    // consulted, even if the kind doesn't match.
    if (const ObjectDefinition* definition = other.GetComponentInParent<ObjectDefinition>())
        return ObjectDefinition::Overlaps(definition->Type(), typeMask);
    if (logLayer) Log::Info("TriggerGimmick - {}", Layers::LayerToName(other.Layer()));
    return InLayerMask(layerMask, other.Layer());
}

void CommonGimmick::OnHandContact(const Collision& collision) {
    if (!Has(TriggerPoint::HandContact)) return;
    onHandContact.Invoke({.collision = &collision, .collider = collision.collider});
    // The effect needs a contact point, but the event above is raised even when the contact list
    // is empty.
    if (hitEffect && !collision.contacts.empty())
        hitEffect->Play(collision.contacts[0].point, collision.contacts[0].normal);
}

void CommonGimmick::OnTriggerEnter(Collider& other) {
    if (!Has(TriggerPoint::TriggerEnter)) return;
    // The count is taken before the filter, so a filtered-out object still occupies it.
    const ObjectDefinition* definition = other.node()->GetComponentInParent<ObjectDefinition>();
    if (!definition) {
        // Without a definition the count belongs to the collider's own node; with one it belongs
        // to the definition's node, so all colliders below that node count as one object.
        if (!triggerObjectDictionary.Register(*other.node())) return;
        if (!InLayerMask(onTriggerLayerMask, other.node()->Layer())) return;
    } else {
        if (!triggerObjectDictionary.Register(*definition->node())) return;
        if (!ObjectDefinition::Overlaps(definition->Type(), onTriggerTypeMask)) return;
    }
    onTriggerEnter.Invoke(other);
}

// Must choose the same node as OnTriggerEnter, or the count would never return to zero and the
// object could not enter again. The flag isn't tested, because Leave ignores objects that were not
// counted.
void CommonGimmick::OnTriggerExit(Collider& other) {
    const ObjectDefinition* definition = other.node()->GetComponentInParent<ObjectDefinition>();
    triggerObjectDictionary.Leave(definition ? *definition->node() : *other.node());
}

void CommonGimmick::OnCollisionEnter(const Collision& collision) {
    Node* other = collision.node;
    if (!other) return;
    // Only this check logs the layer, so a collision tested against both flags is logged at most
    // once.
    if (Has(TriggerPoint::CollisionEnter) && Passes(*other, onCollisionLayerMask, onCollisionTypeMask, true))
        onCollisionEnter.Invoke({.collision = &collision, .collider = collision.collider});
    // The comparison is strict: at the default of 20, a hit at exactly 20 raises nothing. A faster
    // hit can raise both collision events, the plain one first.
    if (Has(TriggerPoint::CollisionEnterOverSpeed) &&
        Passes(*other, onCollisionOverSpeedLayerMask, onCollisionOverSpeedTypeMask, false) &&
        collisionEnterMinimumSpeed < Math::Length(collision.relativeVelocity))
        onCollisionEnterOverSpeed.Invoke({.collision = &collision, .collider = collision.collider});
}

void CommonGimmick::Watch(ThrowableType type, ThrowableObject* throwable, Enemy* enemy, ThrowableState& last,
                          ThrowableState raiseOn, SceneEvent& event) {
    // Only the reference chosen by type is watched; the other may stay unset. A null pointer stays
    // null through the cast and ends the call below.
    IThrowableObject* watched = type == ThrowableType::Object ? static_cast<IThrowableObject*>(throwable)
                                                              : static_cast<IThrowableObject*>(enemy);
    if (!watched) return;
    const ThrowableState state = watched->GetThrowableState();
    if (state == last) return;
    // Every change is remembered, not just the one into raiseOn, so a second grab raises the event
    // again once another state has been seen in between.
    last = state;
    if (state == raiseOn) event.Invoke();
}

// Grab and throw keep separate last states, so one watch can't use up a change that the other
// still has to see, even when both follow the same object.
void CommonGimmick::Update() {
    if (Has(TriggerPoint::OnGrab))
        Watch(onGrabThrowType, onGrabThrowable, onGrabEnemy, onGrabThrowableState, ThrowableState::Grabbed,
              onGrab);
    if (Has(TriggerPoint::OnThrow))
        Watch(onThrowThrowType, onThrowThrowable, onThrowEnemy, onThrowThrowableState, ThrowableState::Thrown,
              onThrow);
}

void CommonGimmick::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("triggerPoint", triggerPoint);
    v("onHandContact", onHandContact);
    v("hitEffect", hitEffect);
    v("onTriggerLayerMask", onTriggerLayerMask);
    v("onTriggerTypeMask", onTriggerTypeMask);
    v("onTriggerEnter", onTriggerEnter);
    v("onCollisionLayerMask", onCollisionLayerMask);
    v("onCollisionTypeMask", onCollisionTypeMask);
    v("onCollisionEnter", onCollisionEnter);
    v("onCollisionOverSpeedLayerMask", onCollisionOverSpeedLayerMask);
    v("onCollisionOverSpeedTypeMask", onCollisionOverSpeedTypeMask);
    v("collisionEnterMinimumSpeed", collisionEnterMinimumSpeed);
    v("onCollisionEnterOverSpeed", onCollisionEnterOverSpeed);
    v("onGrabThrowType", onGrabThrowType);
    v("onGrabThrowable", onGrabThrowable);
    v("onGrabEnemy", onGrabEnemy);
    v("onGrab", onGrab);
    v("onThrowThrowType", onThrowThrowType);
    v("onThrowThrowable", onThrowThrowable);
    v("onThrowEnemy", onThrowEnemy);
    v("onThrow", onThrow);
}
