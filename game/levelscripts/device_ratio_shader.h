#pragma once
// Fades an enemy's body out through its material's "_Ratio" over ten seconds, while its head
// glances at the camera for one second in every two.
#include "engine/core/component.h"

class Enemy;

class RatioShaderController : public Component {
public:
    static constexpr float kFadeDuration = 10;
    static constexpr float kLookCycle = 2;

    void Start() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Ref<Enemy> enemy;

    /// "_Ratio" with `remaining` seconds of the fade left: 1.5 at the start, -2 at the end.
    static float RatioFor(float remaining);

private:
    void SetRatio(float ratio);

    float remaining_ = kFadeDuration;
    float cycle_ = 0;
};
