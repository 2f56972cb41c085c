#pragma once
// Scripts that morph a mesh by its blend shapes: a creature whose shapes all pulse, and a body that
// swells a step at a time until it is full.
#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/scene_event.h"

class MeshRenderer;

/// Every blend shape pulses from 0 to 100 and back, each at its own random pace.
class Dragon : public Component {
public:
    void Start() override;
    void Fields(FieldVisitor& v) override;

    /// Null: the renderer on this node.
    Ref<MeshRenderer> meshRenderer;

    static constexpr float kMinPeriod = 0.1f;
    static constexpr float kMaxPeriod = 0.5f;
};

class Fat : public Component {
public:
    void Fields(FieldVisitor& v) override;

    /// Grows the first shape by `blendSpeed`; reaching 100 raises onCompleteFat (the first time only).
    void AddBlend();
    void ResetBlend();
    float Blend() const { return blend_; }

    /// Null: the renderer on this node.
    Ref<MeshRenderer> meshRenderer;
    float blendSpeed = 0.1f;
    SceneEvent onCompleteFat;

private:
    void Apply();

    float blend_ = 0;
    bool completed_ = false;
};
