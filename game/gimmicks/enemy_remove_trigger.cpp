/*
 * Deactivates an enemy that touches the volume, after starting a pooled effect at the touching
 * collider's position, and plays a sound at a slightly varied pitch.
 */
#include "game/gimmicks/enemy_remove_trigger.h"

#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy.h"
#include "game/flow/effect_manager.h"
#include "game/flow/main.h"

namespace {
/// The last segment of a resource path: the name the effect pool knows the template by.
std::string EffectName(const std::string& path) {
    // "a/b/Smoke" gives "Smoke"; a path without a slash is returned whole.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

void EnemyRemoveTrigger::OnTriggerEnter(Collider& other) {
    Enemy* enemy = other.node()->GetComponentInParent<Enemy>();
    // The enemy is switched off below, so further colliders of the same enemy find it inactive and
    // repeat neither effect nor sound.
    if (!enemy || !enemy->node()->ActiveInHierarchy()) return;
    if (Main::instance && Main::instance->effect && !_particlePrefab.Path().empty())
        Main::instance->effect->SetWorld(EffectName(_particlePrefab.Path()), other.node()->Position());
    enemy->node()->SetActive(false);
    if (audioSource) {
        audioSource->pitch = Random::Range(1.0f, 1.05f);
        audioSource->Play();
    }
}

void EnemyRemoveTrigger::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("_particlePrefab", _particlePrefab);
    v("audioSource", audioSource);
}
