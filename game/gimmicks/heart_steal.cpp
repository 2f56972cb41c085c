/*
 * Applies the two moments of the scene: the grab, which moves the heart to another layer, and the
 * theft, which swaps the eyes and changes the enemy.
 */
#include "game/gimmicks/heart_steal.h"

#include "engine/core/fields.h"
#include "engine/core/layers.h"
#include "engine/core/node.h"
#include "engine/physics/joint.h"
#include "game/enemies/enemy.h"

void HeartSteal::EnemyGrabbed() {
    // A heart without a joint keeps its layer.
    if (heart && heart->GetComponent<Joint>()) heart->SetLayer(Layers::Grabbed);
}

void HeartSteal::HeartStolen() {
    for (const Ref<Node>& eye : normalEyeList)
        if (eye) eye->SetActive(false);
    for (const Ref<Node>& eye : heartEyeList)
        if (eye) eye->SetActive(true);
    if (heartParticle) heartParticle->SetActive(true);
    // Only the look and the animation need the enemy; the eyes and the particle have already
    // changed without it.
    if (!enemy) return;
    enemy->look = false;
    enemy->ChangeAnimation(animationName);
}

void HeartSteal::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("enemy", enemy);
    v("animationName", animationName);
    v("normalEyeList", normalEyeList);
    v("heartEyeList", heartEyeList);
    v("heartParticle", heartParticle);
    v("heart", heart);
}
