/*
 * Collects the renderers an effect should touch, walking the field lists in turn and skipping
 * unset entries. The list is built anew on each call, so it follows changes in the fields, the
 * enemies and the hand. It holds plain pointers that own nothing, so a caller should use them at
 * once and not store them. Duplicates are not removed: a renderer listed directly and also reached
 * through an enemy appears twice.
 */
#include "game/levelscripts/device_visual_targets.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_renderer.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_eye_renderers_cache.h"
#include "game/player/hand.h"
#include "game/player/hand_material_replacer.h"

std::vector<Renderer*> VisualEffectTargets::TargetRenderers() const {
    std::vector<Renderer*> out;
    for (const auto& r : targetSkinnedMeshRenderers)
        if (r) out.push_back(r.Get());
    for (const auto& r : targetMeshRenderers)
        if (r) out.push_back(r.Get());
    // This adds the body mesh alone; an enemy's eyes are reached only through a cache listed
    // below.
    for (const auto& e : enemies)
        if (e && e->mesh) out.push_back(e->mesh.Get());
    for (const auto& cache : enemyEyeRenderersCaches) {
        if (!cache) continue;
        for (Renderer* eye : {cache->LeftEyeWhiteRenderer(), cache->LeftEyeBlackRenderer(),
                              cache->RightEyeWhiteRenderer(), cache->RightEyeBlackRenderer()})
            if (eye) out.push_back(eye);
    }
    if (const Hand* hand = handMaterialReplacer ? handMaterialReplacer->GetHand() : nullptr) {
        // Fetched before the search below, which may find the arm among the hand's children.
        // Leaving it out there and adding it last lists it once.
        Renderer* arm = handMaterialReplacer->ArmMeshRenderer();
        if (Renderer* skin = handMaterialReplacer->HandSkinnedMeshRenderer()) {
            out.push_back(skin);
        } else {
            // A hand without a skin is drawn by the mesh parts of its model.
            for (MeshRenderer* part : hand->node()->GetComponentsInChildren<MeshRenderer>())
                if (part != arm) out.push_back(part);
        }
        if (arm) out.push_back(arm);
    }
    return out;
}

void VisualEffectTargets::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("targetSkinnedMeshRenderers", targetSkinnedMeshRenderers);
    v("targetMeshRenderers", targetMeshRenderers);
    v("enemies", enemies);
    v("enemyEyeRenderersCaches", enemyEyeRenderersCaches);
    v("handMaterialReplacer", handMaterialReplacer);
}
