/*
 * Reacts to what crosses the zone's trigger: bodies are passed to the hole, enemies start their
 * grab routine and throwables are made movable. It also runs one timer that completes the level.
 * The timer starts in Start if a level is known by then, otherwise when an enemy that knows its
 * level enters.
 */
#include "game/gimmicks/black_hole_range.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "game/enemies/enemy.h"
#include "game/flow/level.h"
#include "game/gimmicks/black_hole.h"
#include "game/player/throwable_object.h"

namespace {
constexpr float kLevelCompleteSeconds = 5.0f;
constexpr float kCaughtEnemyDeathSeconds = 5.0f;
constexpr float kCaughtObjectMass = 0.5f;
}  // namespace

void BlackHoleRange::Start() {
    if (!level) level = node()->GetComponentInParent<Level>();
    if (level) StartLevelComplete();
}

void BlackHoleRange::StartLevelComplete() {
    // The handle doubles as a guard, so a timer already under way is not started a second time.
    if (!coLevelComplete) coLevelComplete = StartRoutine(CoLevelComplete());
}

Routine BlackHoleRange::CoLevelComplete() {
    co_yield WaitSeconds{kLevelCompleteSeconds};
    // Tested again after the wait, as the level may have been destroyed or completed in the
    // meantime.
    if (level && !level->Completed()) level->Complete();
}

void BlackHoleRange::OnTriggerEnter(Collider& other) {
    if (origin) origin->AddRigidbodyToList(other.AttachedRigidbody());
    Node* entered = other.node();
    if (Enemy* enemy = entered->GetComponent<Enemy>()) {
        // Without a level of its own, the zone adopts the enemy's; later enemies leave it
        // unchanged.
        if (!level && enemy->level) {
            level = enemy->level;
            StartLevelComplete();
        }
        // The grab sequence only touches the enemy, so it runs there and stops with it.
        enemy->StartRoutine(enemy->CoGrab());
        Tween::DelayedCall(
            kCaughtEnemyDeathSeconds,
            [ref = Ref<Enemy>(enemy)] {
                // The Ref covers an enemy destroyed during the delay, and the active check skips
                // one the hole has already swallowed and deactivated.
                if (ref && ref->node()->ActiveInHierarchy()) ref->SetDead(false);
            },
            true)
            .SetTarget(enemy);
    }
    if (ThrowableObject* throwable = entered->GetComponent<ThrowableObject>()) {
        if (Rigidbody* body = throwable->rigidbody) {
            body->SetMass(kCaughtObjectMass);
            // A kinematic body ignores forces, so the hole could not pull the object without this.
            body->SetIsKinematic(false);
        }
    }
}

void BlackHoleRange::OnTriggerExit(Collider& other) {
    // The body is added again rather than removed: one that entered and then left is listed twice
    // and pulled twice per step.
    if (origin) origin->AddRigidbodyToList(other.AttachedRigidbody());
    if (Enemy* enemy = other.node()->GetComponent<Enemy>()) enemy->StartRoutine(enemy->CoGrab());
}

void BlackHoleRange::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("origin", origin);
    v("level", level);
}
