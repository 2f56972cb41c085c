/*
 * Plays a list of tweens from a coroutine: CoStep starts the one at `index`, waits for its
 * finished flag and steps on. The handlers start that routine and, from Update or a collision,
 * kill the node's tweens and raise isKilledTween. CoStep reads the flag before starting a tween
 * and after the wait, and PlaysWhenKilled decides whether it ends the chain.
 */
#include "game/gimmicks/motion/tweens_handler.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/collision.h"
#include "engine/tween/tween.h"
#include "game/enemies/enemy.h"
#include "game/gimmicks/motion/tween_base.h"
#include "game/player/hand.h"

Routine TweenChain::CoStep() {
    while (true) {
        const auto count = static_cast<int32_t>(Tweens.size());
        // Tested on each pass, since `index` can come from the fields and an entry can be unset.
        // It also ends an empty list, which CupTweensHandler starts without checking.
        if (index < 0 || index >= count || !Tweens[static_cast<size_t>(index)]) {
            Log::Warning("Tween handler on " + node()->Name() + ": no tween at index " +
                         std::to_string(index));
            co_return;
        }
        Ref<TweenBase> current = Tweens[static_cast<size_t>(index)];
        if (isKilledTween && !PlaysWhenKilled()) {
            Log::Info("TweenKilled");
        } else if (isReverse) {
            current->ReverseTween();
        } else {
            current->StartTween();
        }
        // Null is tested first, so a reference that goes empty during the wait ends it instead of
        // being dereferenced.
        co_yield WaitUntil{[current] { return !current || current->isBehaviorFinished(); }};
        if (!current) co_return;

        if (isKilledTween && !PlaysWhenKilled()) {
            Log::Info("StopPathTween");
            co_return;
        }
        const int32_t step = isReverse ? -1 : 1;
        index += step;
        if (index < 0 || index >= count) {
            if (!isLoop) co_return;
            // The end tween plays again, the other way.
            isReverse = !isReverse;
            // `step` still holds the old direction. With three tweens, 2 steps to 3, the direction
            // flips and 3 - 1 = 2 plays reversed; at the other end 0 goes to -1 and back to 0.
            index -= step;
        }
        Log::Info("index: " + std::to_string(index));
    }
}

void TweenChain::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("Tweens", Tweens);
    v("isLoop", isLoop);
    v("index", index);
    v("isReverse", isReverse);
    v("_enemy", _enemy);
    v("isKilledTween", isKilledTween);
}

void TweensHandler::Awake() {
    _enemy = GetComponent<Enemy>();
}

void TweensHandler::Start() {
    if (!Tweens.empty()) StartRoutine(CoStep());
}

void TweensHandler::Update() {
    // isKilledTween doubles as a latch, so the shutdown below runs once although Update comes
    // every frame.
    if (isKilledTween || !_enemy || !_enemy->killed) return;
    for (const Ref<TweenBase>& tween : Tweens)
        if (tween) tween->KillTweenBehavior();
    // The calls above may do no more than log, as SimpleMove's does; this is what stops the
    // motion, for tweens on this node.
    Tween::KillTweensOf(node());
    isKilledTween = true;
}

void CupTweensHandler::Start() {
    StartRoutine(CoStep());
}

void CupTweensHandler::OnCollisionEnter(const Collision& collision) {
    // The collider may sit on a part of the hand, so Hand is looked up through the parents.
    if (!collision.node || !collision.node->GetComponentInParent<Hand>()) return;
    Tween::KillTweensOf(node());
    isKilledTween = true;
    Log::Info("TweenKilled");
}
