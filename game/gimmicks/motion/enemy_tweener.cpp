/*
 * Ties a TweenSetter to the life of the enemy on the same node: Start may switch it on, and Update
 * watches for the kill to switch it off.
 */
#include "game/gimmicks/motion/enemy_tweener.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/tween/tween.h"
#include "game/enemies/enemy.h"
#include "game/gimmicks/motion/tween_setter.h"

void EnemyTweener::Start() {
    _enemy = GetComponent<Enemy>();
    if (tween && !isNotSetOnAwake) tween->SetTween();
}

void EnemyTweener::Update() {
    if (isUnsetTween || !_enemy || !_enemy->killed) return;
    // Latches the switch-off, so later frames do not repeat it and kill tweens started after the
    // death.
    isUnsetTween = true;
    if (tween) tween->UnSetTween();
    Tween::KillTweensOf(node());
}

void EnemyTweener::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("tween", tween);
    v("isNotSetOnAwake", isNotSetOnAwake);
    v("isUnsetTween", isUnsetTween);
    v("_enemy", _enemy);
}
