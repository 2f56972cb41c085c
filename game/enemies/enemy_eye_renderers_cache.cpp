/*
 * Passes a manual refresh on to the eye material replacers, each of which picks its material from
 * its enemy's state at the moment of the call. The renderer references are only stored and handed
 * out here.
 */
#include "game/enemies/enemy_eye_renderers_cache.h"

#include "engine/core/fields.h"
#include "engine/render/renderer.h"
#include "game/enemies/eye_material_replacer.h"

void EnemyEyeRenderersCache::ManualUpdateReplacer() {
    // ReplaceMaterial does not check autoReplaceMaterialEnabled, so this call also updates
    // replacers whose automatic mode is off. Empty slots are skipped.
    for (EyeMaterialReplacer* replacer :
         {leftEyeWhiteMaterialReplacer.Get(), leftEyeBlackMaterialReplacer.Get(),
          rightEyeWhiteMaterialReplacer.Get(), rightEyeBlackMaterialReplacer.Get()})
        if (replacer) replacer->ReplaceMaterial();
}

void EnemyEyeRenderersCache::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("leftEyeWhiteMaterialReplacer", leftEyeWhiteMaterialReplacer);
    v("leftEyeBlackMaterialReplacer", leftEyeBlackMaterialReplacer);
    v("rightEyeWhiteMaterialReplacer", rightEyeWhiteMaterialReplacer);
    v("rightEyeBlackMaterialReplacer", rightEyeBlackMaterialReplacer);
    v("leftEyeWhiteRenderer", leftEyeWhiteRenderer);
    v("leftEyeBlackRenderer", leftEyeBlackRenderer);
    v("rightEyeWhiteRenderer", rightEyeWhiteRenderer);
    v("rightEyeBlackRenderer", rightEyeBlackRenderer);
}
