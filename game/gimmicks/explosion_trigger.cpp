/*
 * Logs the name of every collider node that enters, and raises the event if that node itself
 * carries an Explosion; its parents are not searched.
 */
#include "game/gimmicks/explosion_trigger.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/collider.h"
#include "game/gimmicks/explosion.h"

void ExplosionTrigger::OnTriggerEnter(Collider& other) {
    Log::Info("TriggerEnter : " + other.node()->Name());
    if (other.node()->GetComponent<Explosion>()) onCaughtUpInExplosion.Invoke(other);
}

void ExplosionTrigger::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("onCaughtUpInExplosion", onCaughtUpInExplosion);
}
