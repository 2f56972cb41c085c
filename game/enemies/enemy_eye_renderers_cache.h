#pragma once
// The eye parts of an enemy in one place, for level scripts that change eye materials.
#include "engine/core/component.h"
#include "engine/core/object.h"

class EyeMaterialReplacer;
class Renderer;

class EnemyEyeRenderersCache : public Component {
public:
    /// Applies the replacers that are set: left white, left black, right white, right black.
    void ManualUpdateReplacer();
    void Fields(FieldVisitor& v) override;

    EyeMaterialReplacer* LeftEyeWhiteMaterialReplacer() const { return leftEyeWhiteMaterialReplacer; }
    EyeMaterialReplacer* LeftEyeBlackMaterialReplacer() const { return leftEyeBlackMaterialReplacer; }
    EyeMaterialReplacer* RightEyeWhiteMaterialReplacer() const { return rightEyeWhiteMaterialReplacer; }
    EyeMaterialReplacer* RightEyeBlackMaterialReplacer() const { return rightEyeBlackMaterialReplacer; }
    Renderer* LeftEyeWhiteRenderer() const { return leftEyeWhiteRenderer; }
    Renderer* LeftEyeBlackRenderer() const { return leftEyeBlackRenderer; }
    Renderer* RightEyeWhiteRenderer() const { return rightEyeWhiteRenderer; }
    Renderer* RightEyeBlackRenderer() const { return rightEyeBlackRenderer; }

    Ref<EyeMaterialReplacer> leftEyeWhiteMaterialReplacer;
    Ref<EyeMaterialReplacer> leftEyeBlackMaterialReplacer;
    Ref<EyeMaterialReplacer> rightEyeWhiteMaterialReplacer;
    Ref<EyeMaterialReplacer> rightEyeBlackMaterialReplacer;
    Ref<Renderer> leftEyeWhiteRenderer;
    Ref<Renderer> leftEyeBlackRenderer;
    Ref<Renderer> rightEyeWhiteRenderer;
    Ref<Renderer> rightEyeBlackRenderer;
};
