/*
 * Play takes an instance of the effect from the effect manager by name, then orients it; with no
 * template, manager or instance it does nothing.
 */
#include "game/player/object_hit_effect.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/template_data.h"
#include "game/flow/effect_manager.h"
#include "game/flow/main.h"

void ObjectHitEffect::Play(Vec3 point, Vec3 normal) {
    if (!_particlePrefab || !Main::instance || !Main::instance->effect) return;
    const std::string& path = _particlePrefab->Path();
    std::string_view name(path);
    // Keeps what follows the last slash, so "a/b/Spark" gives "Spark"; a path without a slash is
    // used whole.
    if (size_t slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    Node* effect = Main::instance->effect->SetWorld(name, point);
    if (!effect) return;
    const Quat prefabRotation = _particlePrefab->Data().nodes.front().rotation;
    effect->SetRotation(prefabRotation * Math::FromToRotation(Vec3(0, 1, 0), normal));
}

void ObjectHitEffect::PlayOnSpot() {
    Play(node()->Position(), node()->Up());
}

void ObjectHitEffect::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("_particlePrefab", _particlePrefab);
}
