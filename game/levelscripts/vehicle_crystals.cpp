/*
 * CrystalAnimation shrinks a whole cluster to nothing, then grows one crystal picked at random.
 * CrystalKillRange instantiates a crystal template for an enemy that enters its trigger, after a
 * random delay of up to a second. The two share only the test-group check, which switches off
 * their audio sources and the cluster's aura.
 */
#include "game/levelscripts/vehicle_crystals.h"

#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "game/enemies/enemy.h"
#include "game/progress/ab_tests.h"

bool CrystalEffectsShown() {
    return AbTests::ColorEffectUpdate == "v028_update_new2";
}

void CrystalAnimation::Start() {
    if (!CrystalEffectsShown()) {
        if (audioSource) audioSource->SetEnabled(false);
        if (auraEffect) auraEffect->SetActive(false);
    }
    for (const Ref<Node>& crystal : crystals)
        if (crystal) crystal->SetLocalScale(Vec3(0.0f));
    std::vector<Collider*> colliders = node()->GetComponentsInChildren<Collider>(true);
    // Colliders stay off until the growth tween completes, so nothing collides with a crystal that
    // is still growing.
    for (Collider* c : colliders) c->SetEnabled(false);
    // With an empty list, or an empty slot drawn below, nothing grows and the colliders stay off.
    if (crystals.empty()) return;
    Node* grown = crystals[static_cast<size_t>(Random::Range(0, static_cast<int>(crystals.size())))];
    if (!grown) return;
    // The callback holds its own list of refs, so a collider destroyed during the growth is
    // skipped.
    std::vector<Ref<Collider>> solid(colliders.begin(), colliders.end());
    Tween::Scale(grown, crystalScale, scaleDuration).SetEase(scaleEase).OnComplete([solid] {
        for (const Ref<Collider>& c : solid)
            if (c) c->SetEnabled(true);
    });
}

void CrystalAnimation::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("crystals", crystals);
    v("crystalScale", crystalScale);
    v("scaleDuration", scaleDuration);
    v("scaleEase", scaleEase);
    v("audioSource", audioSource);
    v("auraEffect", auraEffect);
}

void CrystalKillRange::Start() {
    if (!CrystalEffectsShown() && audioSource) audioSource->SetEnabled(false);
}

void CrystalKillRange::OnTriggerEnter(Collider& other) {
    // Only the collider's own node is searched, not its parents, so a limb without an Enemy
    // component does not count.
    Enemy* enemy = other.node()->GetComponent<Enemy>();
    if (!enemy || !crystal) return;
    Node* enemyNode = enemy->node();
    Tween::DelayedCall(
        Random::Range(0.0f, 1.0f),
        [this, enemyNode] {
            Node* crystalNode = crystal->Instantiate(world(), node()->Parent());
            // The position is read when the delay ends, so the crystal appears where the enemy is
            // by then, not where it entered.
            if (crystalNode)
                crystalNode->SetPositionAndRotation(enemyNode->Position() + Vec3(0, crystalOffsetY, 0),
                                                    Math::Identity());
        },
        true)
        .SetTarget(enemyNode);
}

void CrystalKillRange::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("crystal", crystal);
    v("crystalOffsetY", crystalOffsetY);
    v("audioSource", audioSource);
}
