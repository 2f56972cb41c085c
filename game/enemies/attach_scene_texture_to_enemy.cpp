/*
 * Gathers the enemies below a root and keeps their materials pointed at the capture camera's
 * picture. Awake fills the lists and makes a first pass over enemies and extra renderers alike;
 * Update repeats the enemy pass alone.
 */
#include "game/enemies/attach_scene_texture_to_enemy.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/render/render_texture.h"
#include "engine/render/skinned_renderer.h"
#include "game/enemies/capture_scene_camera.h"
#include "game/enemies/enemy.h"

void AttachSceneTextureToEnemy::Awake() {
    if (enemiesRoot) {
        // The lists are filled only here, so an enemy added below the root later gets no picture.
        for (Enemy* enemy : enemiesRoot->GetComponentsInChildren<Enemy>()) {
            enemies.emplace_back(enemy);
            if (SkinnedRenderer* skin = enemy->node()->GetComponentInChildren<SkinnedRenderer>())
                enemiesSkinnedMeshRenderers.emplace_back(skin);
        }
    }
    Attach(enemiesSkinnedMeshRenderers);
    Attach(needsAttachMeshRenderers);
}

void AttachSceneTextureToEnemy::Update() {
    // Enemy swaps its mesh's material on death and grab, so one pass would miss the material put
    // on afterwards.
    Attach(enemiesSkinnedMeshRenderers);
}

void AttachSceneTextureToEnemy::Attach(const std::vector<Ref<Renderer>>& renderers) const {
    RenderTexture* picture = captureSceneCamera ? captureSceneCamera->GetRenderTexture() : nullptr;
    if (!picture) return;
    for (const Ref<Renderer>& renderer : renderers)
        if (renderer)
            if (Material* own = renderer->material()) own->SetTexture("_SceneTexture", picture->texture);
}

void AttachSceneTextureToEnemy::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("captureSceneCamera", captureSceneCamera);
    v("enemiesRoot", enemiesRoot);
    v("needsAttachMeshRenderers", needsAttachMeshRenderers);
}
