#pragma once
// Turns contacts with a prop into scene events: the hand's touch, a trigger entry, a collision, a
// hard collision, and the moment a watched object is grabbed or thrown. Objects with an
// ObjectDefinition are filtered by their kind, others by their physics layer.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/scene_event.h"
#include "game/gimmicks/entry_counter.h"
#include "game/player/ithrowable_object.h"
#include "game/player/object_definition.h"

class Enemy;
class ObjectHitEffect;
class ThrowableObject;
struct Collision;

class CommonGimmick : public Component {
public:
    /// Flags (written as integers in templates).
    enum class TriggerPoint : int32_t {
        None = 0,
        HandContact = 1,
        TriggerEnter = 2,
        CollisionEnter = 4,
        CollisionEnterOverSpeed = 8,
        OnGrab = 16,
        OnThrow = 32,
    };

    /// Called by the hand when it touches this prop.
    void OnHandContact(const Collision& collision);

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    TriggerPoint triggerPoint = TriggerPoint::None;
    SceneEvent onHandContact;
    Ref<ObjectHitEffect> hitEffect;
    int32_t onTriggerLayerMask = 0;
    ObjectDefinition::ObjectType onTriggerTypeMask = ObjectDefinition::ObjectType::None;
    SceneEvent onTriggerEnter;
    int32_t onCollisionLayerMask = 0;
    ObjectDefinition::ObjectType onCollisionTypeMask = ObjectDefinition::ObjectType::None;
    SceneEvent onCollisionEnter;
    int32_t onCollisionOverSpeedLayerMask = 0;
    ObjectDefinition::ObjectType onCollisionOverSpeedTypeMask = ObjectDefinition::ObjectType::None;
    /// Relative speed a hard collision must exceed.
    float collisionEnterMinimumSpeed = 20;
    SceneEvent onCollisionEnterOverSpeed;
    ThrowableType onGrabThrowType = ThrowableType::Ragdoll;
    Ref<ThrowableObject> onGrabThrowable;
    Ref<Enemy> onGrabEnemy;
    SceneEvent onGrab;
    ThrowableType onThrowThrowType = ThrowableType::Ragdoll;
    Ref<ThrowableObject> onThrowThrowable;
    Ref<Enemy> onThrowEnemy;
    SceneEvent onThrow;
    ThrowableState onGrabThrowableState = ThrowableState::Idle;
    ThrowableState onThrowThrowableState = ThrowableState::Idle;

private:
    bool Has(TriggerPoint flag) const;
    /// The layer or kind filter of one source.
    static bool Passes(const Node& other, int32_t layerMask, ObjectDefinition::ObjectType typeMask,
                       bool logLayer);
    /// Watches one object's state; raises `event` on the change into `raiseOn`.
    static void Watch(ThrowableType type, ThrowableObject* throwable, Enemy* enemy, ThrowableState& last,
                      ThrowableState raiseOn, SceneEvent& event);

    EntryCounter triggerObjectDictionary;
};
