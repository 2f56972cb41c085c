#pragma once
// Base of the visual effect managers: the renderers an effect reaches, listed directly, through
// enemies (their bodies and eyes) and through the hand once its replacer has found it (its skin,
// or the parts of a hand built without one, and its arm).
#include <vector>

#include "engine/core/component.h"

class Enemy;
class EnemyEyeRenderersCache;
class HandMaterialReplacer;
class MeshRenderer;
class Renderer;
class SkinnedRenderer;

class VisualEffectTargets : public Component {
public:
    void Fields(FieldVisitor& v) override;

    std::vector<Ref<SkinnedRenderer>> targetSkinnedMeshRenderers;
    std::vector<Ref<MeshRenderer>> targetMeshRenderers;
    std::vector<Ref<Enemy>> enemies;
    std::vector<Ref<EnemyEyeRenderersCache>> enemyEyeRenderersCaches;
    Ref<HandMaterialReplacer> handMaterialReplacer;

protected:
    /// Every renderer reached now, in the order of the lists above.
    std::vector<Renderer*> TargetRenderers() const;
};
