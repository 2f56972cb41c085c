/*
 * Hands the node on the other side of a contact to the world for destruction; a collision that
 * carries no node is ignored.
 */
#include "game/gimmicks/remove_object.h"

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

void RemoveObject::RemoveObjectOnCollision(const Collision& collision) {
    if (Node* other = collision.node) world().Destroy(other);
}

void RemoveObject::RemoveObjectOnTrigger(Collider& otherCollider) {
    world().Destroy(otherCollider.node());
}
