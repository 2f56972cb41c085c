/*
 * Update calls TryInitHand each frame, and it returns at once while a hand is held. When it finds
 * one, it stores the hand with its skinned renderer and its mesh renderer, then gives each the
 * level's material where that applies.
 */
#include "game/player/hand_material_replacer.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_renderer.h"
#include "game/player/hand.h"

void HandMaterialReplacer::TryInitHand() {
    if (hand) return;
    Hand* found = world().FindObjectOfType<Hand>();
    if (!found) return;
    hand = found;
    handSkinnedMeshRenderer = found->node()->GetComponentInChildren<SkinnedRenderer>();
    armMeshRenderer = found->node()->GetComponentInChildren<MeshRenderer>();
    // Checked only after the references are stored, so the getters work with replacement switched
    // off too. Either renderer may be null, hence the separate tests below.
    if (!replaceHandMaterialsEnabled) return;
    // Skins whose model has several materials keep their own.
    if (handSkinnedMeshRenderer && handSkinnedMeshRenderer->materials.size() == 1)
        handSkinnedMeshRenderer->SetSharedMaterial(replaceHandMaterial.Shared());
    if (armMeshRenderer && armMeshRenderer->materials.size() == 1)
        armMeshRenderer->SetSharedMaterial(replaceArmMaterial.Shared());
}

void HandMaterialReplacer::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("replaceHandMaterialsEnabled", replaceHandMaterialsEnabled);
    v("replaceHandMaterial", replaceHandMaterial);
    v("replaceArmMaterial", replaceArmMaterial);
}
