/*
 * Drives blend shape weights in two ways: Dragon starts endless tweens in Start, while Fat moves
 * only when AddBlend or ResetBlend is called. Both fall back to the renderer on their own node.
 */
#include "game/levelscripts/effect_blend_shapes.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/random.h"
#include "engine/render/blend_shapes.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"

namespace {
// The result is written back into the field, so the lookup is repeated only while it is null.
void UseOwnRenderer(Ref<MeshRenderer>& renderer, const Component& self) {
    if (!renderer) renderer.Reset(self.GetComponent<MeshRenderer>());
}
}  // namespace

void Dragon::Start() {
    UseOwnRenderer(meshRenderer, *this);
    MeshRenderer* renderer = meshRenderer.Get();
    if (!renderer) return;
    for (size_t i = 0; i < renderer->BlendShapeCount(); ++i) {
        const float period = Random::Range(kMinPeriod, kMaxPeriod);
        // The loop has no end of its own, so the callback holds a Ref and tests it on each update.
        // One period covers one direction: 0.5 seconds means a full pulse of 1 second.
        Ref<MeshRenderer> target = meshRenderer;
        Tween::Float(0.0f, BlendShapes::kMaxWeight, period,
                     [target, i](float w) {
                         if (target) target->SetBlendShapeWeight(i, w);
                     })
            .SetTarget(renderer)
            .SetLoops(-1, LoopType::Yoyo);
    }
}

void Dragon::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("meshRenderer", meshRenderer);
}

void Fat::AddBlend() {
    // The clamp lands exactly on the maximum, so 99.95 plus 0.1 gives 100.
    blend_ = std::min(blend_ + blendSpeed, BlendShapes::kMaxWeight);
    Apply();
    if (blend_ >= BlendShapes::kMaxWeight && !completed_) {
        // Set before the event, so a listener that calls AddBlend cannot raise it again.
        // ResetBlend leaves it set.
        completed_ = true;
        onCompleteFat.Invoke();
    }
}

void Fat::ResetBlend() {
    blend_ = 0;
    Apply();
}

void Fat::Apply() {
    UseOwnRenderer(meshRenderer, *this);
    if (meshRenderer) meshRenderer->SetBlendShapeWeight(0, blend_);
}

void Fat::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("meshRenderer", meshRenderer);
    v("blendSpeed", blendSpeed);
    v("onCompleteFat", onCompleteFat);
}
