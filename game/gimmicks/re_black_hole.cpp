/*
 * Handles what touches the hole: OnTouch decides whether it is an enemy or a throwable, switches
 * its colliders off, lets Release loosen its bodies and calls Grow. isExpanding is shared by Grow
 * and its tween's callback, so growth steps never overlap.
 */
#include "game/gimmicks/re_black_hole.h"

#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "game/enemies/ab_test_hit_reaction.h"
#include "game/enemies/color_effect_style.h"
#include "game/enemies/enemy.h"
#include "game/player/throwable_object.h"

void RE_BlackHole::Start() {
    if (audioSource && !ColorEffectStyle::HasEffectSounds()) audioSource->SetEnabled(false);
}

void RE_BlackHole::OnTouch(Collider& other) {
    Node* touched = other.node();
    if (IsSwallowLayer(touched->Layer())) {
        ABTestHitReaction* marker = touched->GetComponentInParent<ABTestHitReaction>();
        // Without a marker the whole method ends, so the throwable test further down is not
        // reached either.
        if (!marker) return;
        if (Enemy* enemy = marker->node()->GetComponent<Enemy>()) {
            if (enemy->killed) return;
            enemy->SetDead(true);
            // Colliders that are off raise no new contacts, so the enemy's other limbs do not go
            // on counting as catches.
            for (Collider* c : marker->node()->GetComponentsInChildren<Collider>()) c->SetEnabled(false);
            Release(*marker->node());
            Grow();
        }
    }
    // Looked up on the touched node alone, not its parents, and whatever its layer.
    if (touched->GetComponent<ThrowableObject>()) {
        for (Collider* c : touched->GetComponentsInChildren<Collider>()) c->SetEnabled(false);
        Release(*touched);
        Grow();
    }
}

void RE_BlackHole::Release(Node& root) {
    for (Rigidbody* body : root.GetComponentsInChildren<Rigidbody>()) {
        body->SetUseGravity(false);
        body->SetMass(0);
        // Drawn anew for each body, so the parts of a ragdoll tumble differently.
        body->SetAngularVelocity(Random::InsideUnitSphere() * angularVelocity);
        body->SetDrag(0);
        body->SetAngularDrag(0);
    }
}

void RE_BlackHole::Grow() {
    // Catches during a running step add no growth. The limit is tested before the step, so the
    // final scale can pass it: with the defaults, from 1 the hole goes 2.3, 3.6, 4.9, 6.2 and then
    // stops.
    if (isExpanding || !blackHoleObject || blackHoleObject->LocalScale().x > scaleLimit) return;
    isExpanding = true;
    // SetRelative makes scaleMultiplier an amount to add; without it the hole would be scaled to
    // that value.
    Tween::Scale(blackHoleObject, Vec3(scaleMultiplier), scaleSpeed)
        .SetRelative()
        .SetEase(Ease::InBack)
        .SetTarget(this)
        .OnComplete([this] { isExpanding = false; });
}

void RE_BlackHole::Fields(FieldVisitor& v) {
    BlackHole::Fields(v);
    v("blackHoleObject", blackHoleObject);
    v("scaleMultiplier", scaleMultiplier);
    v("scaleSpeed", scaleSpeed);
    v("scaleLimit", scaleLimit);
    v("angularVelocity", angularVelocity);
    v("audioSource", audioSource);
    v("isExpanding", isExpanding);
}
