/*
 * Compares the material on this node's renderer with the one its enemy's state calls for and swaps
 * it when they differ. Awake finds the enemy and the renderer, and without either of them
 * ReplaceMaterial does nothing.
 */
#include "game/enemies/eye_material_replacer.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/render/renderer.h"
#include "game/enemies/enemy.h"

void EyeMaterialReplacer::Awake() {
    // An enemy that is already assigned takes precedence over the search.
    if (autoFindEnemy && !enemy) enemy = node()->GetComponentInParent<Enemy>();
    meshRenderer = GetComponent<Renderer>();
    if (autoReplaceMaterialEnabled) ReplaceMaterial();
}

void EyeMaterialReplacer::Update() {
    if (autoReplaceMaterialEnabled) ReplaceMaterial();
}

void EyeMaterialReplacer::ReplaceMaterial() {
    if (!enemy || !meshRenderer) return;
    // Killed alone is not enough: once the death is over and the enemy component is disabled, the
    // default material returns.
    const AssetRef<Material>& wanted = enemy->killed && enemy->Enabled() ? deadMaterial : defaultMaterial;
    if (meshRenderer->sharedMaterial() != wanted.Get()) meshRenderer->SetSharedMaterial(wanted.Shared());
}

void EyeMaterialReplacer::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("defaultMaterial", defaultMaterial);
    v("deadMaterial", deadMaterial);
    v("autoFindEnemy", autoFindEnemy);
    v("enemy", enemy);
    v("autoReplaceMaterialEnabled", autoReplaceMaterialEnabled);
}
